/*
 * Checks the creation of attributes by type id and by type name, the mapping between the two, and
 * the values a new attribute starts with. Ids or names that match no type give a null attribute,
 * not an error. Chunks and objects start out empty but present, and separate for each attribute.
 */
#include "attr_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Attr;
using attr_test::valueOf;

// The position is the type id: the tests index this table with the id, so the order must follow
// the type constants.
const char* const typeNames[TypeCount] = {"binary", "boolean", "widestring", "integer", "float", "string", "object"};

TEST(AttributeFactory, CreatesEachTypeByIdAndByName)
{
    for (int type = 0; type < TypeCount; ++type) {
        SCOPED_TRACE(typeNames[type]);
        for (const AttributePtr& attribute :
             {createAttribute(type, "name"), createAttribute(std::string(typeNames[type]), "name")}) {
            ASSERT_TRUE(attribute);
            EXPECT_EQ(attribute->getType(), type);
            EXPECT_EQ(attribute->name, "name");
            // Compares addresses: both functions must return the same stored string, not equal
            // copies.
            EXPECT_EQ(&attribute->getTypeName(), &getTypeNameOf(type));
            EXPECT_EQ(attribute->getTypeName(), typeNames[type]);
        }
    }
}

TEST(AttributeFactory, UnknownIdsAndNamesGiveNull)
{
    for (int type : {-1, 7, 100})
        EXPECT_FALSE(createAttribute(type, "x")) << type;
    // A name must match in full: other case, a trailing blank, a missing letter and an extra
    // letter all fail.
    for (const char* typeName : {"Object", "int", "Integer", "", "integer ", "objec", "objects"})
        EXPECT_FALSE(createAttribute(std::string(typeName), "x")) << typeName;
}

TEST(AttributeFactory, TypeNameOfObjectOnlyThroughGetTypeNameOf)
{
    EXPECT_EQ(getTypeName(TypeInteger), "integer");
    // getTypeName() treats the object type like an unknown id, so code that may meet objects needs
    // getTypeNameOf().
    EXPECT_EQ(getTypeName(TypeObject), "");
    EXPECT_EQ(getTypeNameOf(TypeObject), "object");
    EXPECT_EQ(getTypeName(-1), "");
    EXPECT_EQ(getTypeNameOf(7), "");
}

TEST(AttributeFactory, DefaultValues)
{
    EXPECT_FALSE(valueOf<TypeBoolean>(createAttribute(TypeBoolean, "b")));
    EXPECT_EQ(valueOf<TypeWideString>(createAttribute(TypeWideString, "w")), u"");
    EXPECT_EQ(valueOf<TypeInteger>(createAttribute(TypeInteger, "i")), 0);
    EXPECT_EQ(valueOf<TypeFloat>(createAttribute(TypeFloat, "f")), 0.0);
    EXPECT_EQ(valueOf<TypeString>(createAttribute(TypeString, "s")), "");

    const SharedPtr<QEL::DataChunk> chunk = valueOf<TypeBinary>(createAttribute(TypeBinary, "c"));
    // The default is an empty chunk and not a null pointer, so its size can be read at once.
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->size, 0u);
    EXPECT_TRUE(chunk->owner);
    const SharedPtr<AttributeObject> object = valueOf<TypeObject>(createAttribute(TypeObject, "o"));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->childrenBegin(), object->childrenEnd());
}

TEST(AttributeFactory, EachAttributeGetsItsOwnChunkAndObject)
{
    // Both temporaries live until the comparison is done, so the second chunk cannot reuse the
    // first one's address.
    EXPECT_NE(valueOf<TypeBinary>(createAttribute(TypeBinary, "a")).get(),
              valueOf<TypeBinary>(createAttribute(TypeBinary, "b")).get());
    const AttributePtr first = createAttribute(TypeObject, "a");
    const AttributePtr second = createAttribute(TypeObject, "b");
    EXPECT_NE(first->getObject().get(), second->getObject().get());
}

} // namespace
