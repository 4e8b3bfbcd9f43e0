/*
 * Checks what a clone shares with its original. An attribute keeps its value in a holder, and for
 * chunks and objects that holder contains a pointer to the data, so sharing can happen at two
 * levels: the holder or what it points to. The tests write through one side and read through the
 * other, or compare holders and pointers directly. Plain values come first, then detach(), then a
 * small tree cloned both shallow and deep.
 */
#include "attr_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Attr;
using attr_test::childNames;
using attr_test::holderOf;
using attr_test::setValue;
using attr_test::valueOf;

TEST(Clone, TakesTheNewNameOrKeepsTheOldOne)
{
    const AttributePtr original = createAttribute(TypeInteger, "old");
    EXPECT_EQ(original->clone("new", false)->name, "new");
    // A null name means "keep the old one".
    EXPECT_EQ(original->clone(nullptr, true)->name, "old");
}

// For types 0 to 5 a clone shares the value holder whatever deep says.
TEST(Clone, ValuesShareTheirHolderUntilDetached)
{
    for (bool deep : {false, true}) {
        SCOPED_TRACE(deep ? "deep" : "shallow");
        const AttributePtr original = createAttribute(TypeInteger, "n");
        const AttributePtr copy = original->clone("m", deep);
        ASSERT_TRUE(copy);
        EXPECT_EQ(holderOf<TypeInteger>(copy), holderOf<TypeInteger>(original));

        // The write goes through the common holder, so the original changes from 0 to 5 as well.
        setValue<TypeInteger>(copy, 5);
        EXPECT_EQ(valueOf<TypeInteger>(original), 5);

        // From here the copy has a holder of its own, and writes are checked in both directions: 6
        // stays in the copy, 7 stays in the original.
        copy->detach();
        setValue<TypeInteger>(copy, 6);
        EXPECT_EQ(valueOf<TypeInteger>(original), 5);
        EXPECT_EQ(valueOf<TypeInteger>(copy), 6);
        setValue<TypeInteger>(original, 7);
        EXPECT_EQ(valueOf<TypeInteger>(copy), 6);
    }
}

TEST(Clone, DetachOfAChunkOrObjectCopiesOnlyThePointer)
{
    const AttributePtr binary = createAttribute(TypeBinary, "b");
    const AttributePtr object = createAttribute(TypeObject, "o");
    const AttributePtr binaryCopy = binary->clone(nullptr, false);
    const AttributePtr objectCopy = object->clone(nullptr, false);
    binaryCopy->detach();
    object->detach();
    EXPECT_NE(holderOf<TypeBinary>(binaryCopy), holderOf<TypeBinary>(binary));
    // Two holders, one chunk: detach() copied the pointer and not the bytes.
    EXPECT_EQ(valueOf<TypeBinary>(binaryCopy), valueOf<TypeBinary>(binary));
    // These differ whichever side was detached, because cloning an object gives the copy its own
    // child map even when shallow.
    EXPECT_NE(objectCopy->getObject(), object->getObject());
}

// top { bin (binary), n (integer), sub { s (string) } }
class ObjectClone : public ::testing::Test {
protected:
    // top is declared further down but is already created here, since member initialisers run
    // before the constructor's body.
    ObjectClone()
    {
        const ObjectRef children(top);
        children.create(TypeBinary, "bin");
        setValue<TypeInteger>(children.create(TypeInteger, "n"), 1);
        setValue<TypeString>(ObjectRef(children.create(TypeObject, "sub")).create(TypeString, "s"), "one");
    }

    // Calls can be nested to go down a level: at(at(copy, "sub"), "s") is the string leaf.
    static const AttributePtr& at(const AttributePtr& object, const char* name) { return ObjectRef(object).find(name); }

    AttributePtr top = createAttribute(TypeObject, "top");
};

TEST_F(ObjectClone, EveryLevelGetsItsOwnChildMap)
{
    for (bool deep : {false, true}) {
        SCOPED_TRACE(deep ? "deep" : "shallow");
        const AttributePtr copy = top->clone("copy", deep);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->name, "copy");
        EXPECT_NE(copy->getObject(), top->getObject());
        EXPECT_NE(at(copy, "sub")->getObject(), at(top, "sub")->getObject());
        EXPECT_EQ(childNames(copy), childNames(top));
        EXPECT_EQ(childNames(at(copy, "sub")), std::vector<std::string>{"s"});

        // A child added below the copy's sub must not appear in the original, in a shallow clone
        // either.
        ObjectRef(at(copy, "sub")).create(TypeInteger, "added");
        EXPECT_EQ(childNames(at(top, "sub")), std::vector<std::string>{"s"});
    }
}

// The maps are separate but the leaves in them still share holders, so a value set in the copy
// shows up in the original, also one level down.
TEST_F(ObjectClone, ShallowCloneSharesTheValuesAtEveryLevel)
{
    const AttributePtr copy = top->clone(nullptr, false);
    setValue<TypeInteger>(at(copy, "n"), 2);
    setValue<TypeString>(at(at(copy, "sub"), "s"), "two");
    EXPECT_EQ(valueOf<TypeInteger>(at(top, "n")), 2);
    EXPECT_EQ(valueOf<TypeString>(at(at(top, "sub"), "s")), "two");
}

TEST_F(ObjectClone, DeepCloneCopiesTheValuesButSharesChunks)
{
    const AttributePtr copy = top->clone(nullptr, true);
    setValue<TypeInteger>(at(copy, "n"), 2);
    setValue<TypeString>(at(at(copy, "sub"), "s"), "two");
    EXPECT_EQ(valueOf<TypeInteger>(at(top, "n")), 1);
    EXPECT_EQ(valueOf<TypeString>(at(at(top, "sub"), "s")), "one");

    // Even a deep clone gets only a new holder for the binary child; bytes changed in place would
    // show in both trees.
    EXPECT_NE(holderOf<TypeBinary>(at(copy, "bin")), holderOf<TypeBinary>(at(top, "bin")));
    EXPECT_EQ(valueOf<TypeBinary>(at(copy, "bin")), valueOf<TypeBinary>(at(top, "bin")));
}

TEST_F(ObjectClone, CloneOfADroppedObjectIsAnEmptyObject)
{
    // Leaves top without an object. The clone must still receive a new, empty one and not inherit
    // the null.
    top->fromString("");
    const AttributePtr copy = top->clone(nullptr, true);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->getObject());
    EXPECT_TRUE(childNames(copy).empty());
}

} // namespace
