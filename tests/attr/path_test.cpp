/*
 * Checks the operations that take a path, a list of child names leading down from the object
 * behind a view. Lookup and creation walk the levels one by one and give up at a level that is not
 * an object; pathOf() goes the other way and searches the tree for a name. The parametrised test
 * shows that renaming by path changes a name within one parent and never moves a child to another.
 */
#include "attr_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Attr;
using attr_test::childNames;
using attr_test::Path;
using attr_test::valueOf;

// An empty top object; `child(...)` walks existing levels by name.
class PathTest : public ::testing::Test {
protected:
    const AttributePtr& child(std::initializer_list<const char*> names) const
    {
        // A pointer, because a reference could not be moved on to the next level. With no names
        // the result is top itself; after a miss the walk stays on the null attribute, where
        // further lookups also miss.
        const AttributePtr* level = &top;
        for (const char* name : names)
            level = &ObjectRef(*level).find(name);
        return *level;
    }

    AttributePtr top = createAttribute(TypeObject, "top");
    ObjectRef root{top};
};

TEST_F(PathTest, GetOrCreatePathCreatesMissingLevelsAsObjects)
{
    // The type applies to the last step; P and Q become objects because they must hold children.
    const AttributePtr r = root.getOrCreatePath(Path{"P", "Q", "R"}, TypeInteger);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->getType(), TypeInteger);
    EXPECT_EQ(valueOf<TypeInteger>(r), 0);
    EXPECT_EQ(child({"P"})->getType(), TypeObject);
    EXPECT_EQ(child({"P", "Q"})->getType(), TypeObject);
    EXPECT_EQ(child({"P", "Q", "R"}), r);

    // An existing leaf is returned as it is, although a string was asked for.
    EXPECT_EQ(root.getOrCreatePath(Path{"P", "Q", "R"}, TypeString), r);
    EXPECT_EQ(root.findPath(Path{"P", "Q", "R"}), r);
}

TEST_F(PathTest, GetOrCreatePathStopsAtALevelThatIsNoObject)
{
    root.create(TypeInteger, "P");
    EXPECT_FALSE(root.getOrCreatePath(Path{"P", "Q"}, TypeInteger));
    // The integer P is neither replaced nor given children.
    EXPECT_EQ(childNames(top), std::vector<std::string>{"P"});
}

TEST_F(PathTest, FindPathMissesThroughNonObjectsAndMissingSteps)
{
    root.create(TypeInteger, "P");
    root.getOrCreatePath(Path{"O", "Q"}, TypeString);
    // Three kinds of miss, with one result: a step through an integer, a name missing in an
    // existing object, and a name missing at the top.
    EXPECT_EQ(&root.findPath(Path{"P", "Q"}), &nullAttribute());
    EXPECT_EQ(&root.findPath(Path{"O", "X"}), &nullAttribute());
    EXPECT_EQ(&root.findPath(Path{"X"}), &nullAttribute());
    EXPECT_EQ(root.findPath(Path{"P"}), child({"P"}));
    EXPECT_EQ(root.findPath(Path{"O", "Q"}), child({"O", "Q"}));
}

TEST_F(PathTest, PathOfJoinsTheLevelsWithDots)
{
    const AttributePtr r = root.getOrCreatePath(Path{"P", "Q", "R"}, TypeInteger);
    EXPECT_EQ(root.pathOf(r), "P.Q.R");
    // The path is relative to the view, and the name of the view's own object is not part of it.
    EXPECT_EQ(ObjectRef(child({"P"})).pathOf(r), "Q.R");
    EXPECT_EQ(root.pathOf(child({"P"})), "P");
    EXPECT_EQ(root.pathOf(createAttribute(TypeInteger, "nowhere")), "");
}

TEST_F(PathTest, PathOfComparesNamesOnlyAndSearchesObjectsInNameOrder)
{
    // B is created before A, so the answer "A.X" below comes from name order and not from age.
    root.getOrCreatePath(Path{"B", "X"}, TypeInteger);
    root.getOrCreatePath(Path{"A", "X"}, TypeInteger);
    // Never added to the tree and of another type, yet pathOf() finds a path for it because just
    // the name is compared.
    const AttributePtr stranger = createAttribute(TypeString, "X");
    EXPECT_EQ(root.pathOf(stranger), "A.X");

    root.create(TypeInteger, "X");
    // The names of a level are checked before its objects are entered; otherwise A, which sorts
    // before X, would still give "A.X".
    EXPECT_EQ(root.pathOf(stranger), "X");
}

struct RenamePathCase {
    std::vector<std::string> from;
    std::vector<std::string> to;
    bool renamed;
};

class RenamePathTest : public PathTest, public ::testing::WithParamInterface<RenamePathCase> {};

TEST_P(RenamePathTest, RenamesOnlyTheLastStepOfAgreeingPaths)
{
    // The tree is now N, P{X} and Q{X}. x is kept to see that a rename changes this very
    // attribute.
    const AttributePtr x = root.getOrCreatePath(Path{"P", "X"}, TypeInteger);
    root.getOrCreatePath(Path{"Q", "X"}, TypeInteger);
    root.create(TypeInteger, "N");
    const std::vector<std::string> before = childNames(child({"P"}));

    const Path from(GetParam().from);
    const Path to(GetParam().to);
    EXPECT_EQ(root.renamePath(from, to), GetParam().renamed);
    if (GetParam().renamed) {
        EXPECT_EQ(childNames(child({"P"})), std::vector<std::string>{"Y"});
        EXPECT_EQ(x->name, "Y");
    } else {
        EXPECT_EQ(childNames(child({"P"})), before);
        // A refused rename must not leave new levels behind either, such as the missing M of the
        // last row.
        EXPECT_EQ(childNames(top), (std::vector<std::string>{"N", "P", "Q"}));
    }
}

// The first row agrees up to the last step and Y is free. The others fail: another parent, paths
// of unequal length (twice), a name that is already taken, a parent that is an integer, and a
// parent that does not exist.
INSTANTIATE_TEST_SUITE_P(Cases, RenamePathTest,
    ::testing::Values(RenamePathCase{{"P", "X"}, {"P", "Y"}, true},
                      RenamePathCase{{"P", "X"}, {"Q", "Y"}, false},
                      RenamePathCase{{"P", "X"}, {"Y"}, false},
                      RenamePathCase{{"P"}, {"P", "Y"}, false},
                      RenamePathCase{{"P", "X"}, {"P", "X"}, false},
                      RenamePathCase{{"N", "X"}, {"N", "Y"}, false},
                      RenamePathCase{{"M", "X"}, {"M", "Y"}, false}));

TEST_F(PathTest, RenamePathOfOneStepRenamesAtThisLevel)
{
    const AttributePtr n = root.create(TypeInteger, "N");
    // With one step there is no parent to look up, so the view's own object does the renaming.
    EXPECT_TRUE(root.renamePath(Path{"N"}, Path{"M"}));
    EXPECT_EQ(root.find("M"), n);
}

} // namespace
