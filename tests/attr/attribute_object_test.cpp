/*
 * Checks how an object attribute stores, looks up, creates and renames its children, both through
 * an ObjectRef view and through the object that getObject() returns. The fixture starts with an
 * empty object and a view of it; a test changes the tree through the view or the object and then
 * reads the names back from the attribute, so a change must reach the same child map by either
 * route. The last test repeats the view's operations where there is no object behind it.
 */
#include "attr_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Attr;
using attr_test::childNames;
using attr_test::setValue;
using attr_test::valueOf;

class AttributeObjectTest : public ::testing::Test {
protected:
    AttributePtr top = createAttribute(TypeObject, "top");
    // Must stay below top: members are initialised in the order of declaration, and the view is
    // built from top.
    ObjectRef children{top};
};

TEST_F(AttributeObjectTest, FirstChildStoredUnderANameStays)
{
    const AttributePtr first = createAttribute(TypeInteger, "X");
    // Same name and type as the first, so only identity can tell which of the two find() returns.
    const AttributePtr second = createAttribute(TypeInteger, "X");
    children.addChild(first);
    children.addChild(second);
    // A null child is ignored; the names below would show it if it had been stored.
    children.addChild(AttributePtr());
    EXPECT_EQ(children.find("X"), first);
    EXPECT_EQ(childNames(top), std::vector<std::string>{"X"});
}

TEST_F(AttributeObjectTest, CreateOverAnExistingNameReturnsAnUnstoredAttribute)
{
    const AttributePtr integer = children.create(TypeInteger, "X");
    const AttributePtr boolean = children.create(TypeBoolean, "X");
    ASSERT_TRUE(boolean);
    EXPECT_EQ(boolean->getType(), TypeBoolean);
    // The caller still gets a usable boolean, but what it writes there never reaches the tree.
    EXPECT_EQ(children.find("X"), integer);
}

TEST_F(AttributeObjectTest, CreateOfAnUnknownTypeStoresNothing)
{
    EXPECT_FALSE(children.create(7, "X"));
    // Type names are matched with case: "integer" is one, "Integer" is not.
    EXPECT_FALSE(top->getObject()->create("Integer", "Y"));
    EXPECT_TRUE(childNames(top).empty());
}

TEST_F(AttributeObjectTest, CreateByTypeNameStoresTheChild)
{
    const AttributePtr child = top->getObject()->create("float", "F");
    ASSERT_TRUE(child);
    EXPECT_EQ(children.find("F"), child);
}

TEST_F(AttributeObjectTest, FindMissReturnsTheSharedNullAttribute)
{
    // Compares addresses: find() returns a reference, and on a miss it must refer to the one
    // shared null rather than to a temporary.
    EXPECT_EQ(&children.find("missing"), &nullAttribute());
    EXPECT_FALSE(nullAttribute());
}

TEST_F(AttributeObjectTest, GetOrCreateKeepsAChildOfAnotherType)
{
    const AttributePtr boolean = children.create(TypeBoolean, "X");
    // The type counts for a new child only, so a caller that needs an integer has to check what it
    // got.
    EXPECT_EQ(top->getObject()->getOrCreate("X", TypeInteger), boolean);
}

TEST_F(AttributeObjectTest, GetChildCreatesOnlyWhenAsked)
{
    EXPECT_FALSE(children.getChild<TypeBoolean>("Flag", false));
    EXPECT_TRUE(childNames(top).empty());

    const AttributePtr flag = children.getChild<TypeBoolean>("Flag", true);
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->getType(), TypeBoolean);
    EXPECT_FALSE(valueOf<TypeBoolean>(flag));
    EXPECT_EQ(children.find("Flag"), flag);
    EXPECT_EQ(children.getChild<TypeBoolean>("Flag", false), flag);
}

TEST_F(AttributeObjectTest, ChildrenIterateInUnsignedByteOrder)
{
    // The byte 0xE9 is negative where char is signed and would then sort before "B"; compared
    // unsigned it comes last. The empty name is a valid key and comes first.
    for (const char* name : {"b", "B", "a", "ab", "\xE9", "z", ""})
        children.create(TypeString, name);
    const std::vector<std::string> expected{"", "B", "a", "ab", "b", "z", "\xE9"};
    EXPECT_EQ(childNames(top), expected);
}

// One rename on an object with the children a and b; namesAfter is in map order, not in order of
// creation.
struct RenameCase {
    const char* from;
    const char* to;
    bool renamed;
    std::vector<std::string> namesAfter;
};

class RenameTest : public AttributeObjectTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameTest, MovesTheChildOnlyToAFreeName)
{
    const RenameCase& c = GetParam();
    const AttributePtr a = children.create(TypeInteger, "a");
    children.create(TypeInteger, "b");
    // A value other than the default 0 shows that a rename keeps the attribute and its contents
    // instead of creating a new one.
    setValue<TypeInteger>(a, 42);

    EXPECT_EQ(top->getObject()->rename(c.from, c.to), c.renamed);
    EXPECT_EQ(childNames(top), c.namesAfter);
    if (c.renamed) {
        EXPECT_EQ(children.find(c.to), a);
        EXPECT_EQ(a->name, c.to);
        EXPECT_EQ(valueOf<TypeInteger>(a), 42);
    } else {
        EXPECT_EQ(a->name, "a");
    }
}

// A name that differs in case is free, and "A" then sorts before "b". A child's own name counts as
// taken, so a to a fails just as a to b does. The last row has no child to rename.
INSTANTIATE_TEST_SUITE_P(Cases, RenameTest,
    ::testing::Values(RenameCase{"a", "c", true, {"b", "c"}},
                      RenameCase{"a", "A", true, {"A", "b"}},
                      RenameCase{"a", "a", false, {"a", "b"}},
                      RenameCase{"a", "b", false, {"a", "b"}},
                      RenameCase{"x", "c", false, {"a", "b"}}));

TEST_F(AttributeObjectTest, ChildHeldElsewhereOutlivesItsObject)
{
    AttributePtr child = children.create(TypeString, "kept");
    setValue<TypeString>(child, "still here");
    top = AttributePtr();
    // The count also shows that the fixture's view has no share in the tree: if it kept the object
    // alive, the map would still hold the child and the count would be 2.
    EXPECT_EQ(child.useCount(), 1);
    EXPECT_EQ(valueOf<TypeString>(child), "still here");
}

// Through a view of something that holds no object the operations find
// nothing and store nothing.
TEST(ObjectRefWithoutObject, ActsAsAnEmptyObject)
{
    const AttributePtr integer = createAttribute(TypeInteger, "n");
    const AttributePtr dropped = createAttribute(TypeObject, "o");
    // Reading any text into an object attribute drops its object, so the type stays TypeObject
    // with nothing behind it.
    dropped->fromString("anything");
    const attr_test::Path path{"a", "b"};

    // Three ways to have no object: a value of another type, an object that was dropped, and a
    // null attribute.
    for (const ObjectRef view : {ObjectRef(integer), ObjectRef(dropped), ObjectRef(AttributePtr())}) {
        EXPECT_FALSE(view.find("a"));
        EXPECT_FALSE(view.create(TypeInteger, "a"));
        EXPECT_FALSE(view.getChild<TypeInteger>("a", true));
        // addChild() reports nothing, so the empty range on the next line is the proof that the
        // child was not stored.
        view.addChild(createAttribute(TypeInteger, "a"));
        EXPECT_EQ(view.childrenBegin(), view.childrenEnd());
        EXPECT_FALSE(view.findPath(path));
        EXPECT_FALSE(view.getOrCreatePath(path, TypeInteger));
        EXPECT_EQ(view.pathOf(integer), "");
        EXPECT_FALSE(view.renamePath(path, path));
    }
}

} // namespace
