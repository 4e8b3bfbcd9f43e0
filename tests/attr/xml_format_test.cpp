/*
 * Checks the XML text form of attribute trees in both directions: what a save writes, byte for
 * byte, and which tree a parse gives back. The tests build trees in memory through ObjectRef, or
 * write XML by hand with document(), and compare compact texts, since two trees count as equal
 * when those texts are. Tests that touch files go through the AttrFilesTest fixture and its
 * temporary folder; the others work on strings and streams. The helper trees are built anew on
 * each call, so a test may change its tree without affecting another.
 */
#include "tests/attr/attr_files_fixture.h"
#include "tests/attr/attr_test_support.h"

#include "core/qel_data_chunk.h"

#include <tinyxml.h>

#include <climits>

namespace {

using attr_test::childNames;
using attr_test::setValue;
using attr_test::valueOf;
using Attr::AttributePtr;
using Attr::ObjectRef;

AttributePtr child(const AttributePtr& object, const std::string& name)
{
    return ObjectRef(object).find(name);
}

// The tree of the settings example: Top { UserData { DisplayModeWidth 1024, HWCursor true } }.
AttributePtr exampleTree()
{
    AttributePtr top = Attr::createAttribute(Attr::TypeObject, "Top");
    // create returns the new child, which is wrapped in an ObjectRef of its own to receive the two
    // values one level down.
    AttributePtr userData = ObjectRef(top).create(Attr::TypeObject, "UserData");
    setValue<Attr::TypeInteger>(ObjectRef(userData).create(Attr::TypeInteger, "DisplayModeWidth"), 1024);
    setValue<Attr::TypeBoolean>(ObjectRef(userData).create(Attr::TypeBoolean, "HWCursor"), true);
    return top;
}

// The lines carry no line ends, because the two layout tests derive their expected texts from this
// one table: one adds the ends, the other strips the indent of four spaces a level. A change to
// exampleTree must be matched here.
const char* const kExampleLines[] = {
    "<?xml version=\"1.0\" standalone=\"yes\" ?>",
    "<root>",
    "    <object name=\"Top\">",
    "        <object name=\"UserData\">",
    "            <integer name=\"DisplayModeWidth\" value=\"1024\" />",
    "            <boolean name=\"HWCursor\" value=\"true\" />",
    "        </object>",
    "    </object>",
    "</root>",
};

using XmlFormatTest = AttrFilesTest;

TEST_F(XmlFormatTest, FormattedSaveWritesTheExampleByteForByte)
{
    // The last argument picks the layout: true here gives indented lines, false in the next test
    // gives the compact text.
    ASSERT_TRUE(Attr::saveAttributes(path("proData.xml").c_str(), exampleTree(), false, true));
    std::string expected;
    // The last line gets its CR LF too, so the file ends with a line end after the closing root
    // tag.
    for (const char* line : kExampleLines)
        expected += std::string(line) + "\r\n";
    EXPECT_EQ(read("proData.xml"), expected);
}

TEST_F(XmlFormatTest, CompactLayoutIsTheFormattedTextWithoutLineEndsAndIndent)
{
    std::string expected;
    // Only leading blanks go; those between XML attributes and before "/>" belong to both layouts.
    // No line of the table is empty or all blanks, so the search finds a character and substr gets
    // a valid start.
    for (const char* line : kExampleLines)
        expected += std::string(line).substr(std::string(line).find_first_not_of(' '));
    EXPECT_EQ(compactText(exampleTree()), expected);

    ASSERT_TRUE(Attr::saveAttributes(path("plain.xml").c_str(), exampleTree(), false, false));
    EXPECT_EQ(read("plain.xml"), expected);
}

TEST(XmlFormat, WriteAttributesReportsAFailedStream)
{
    std::ostringstream out;
    // The stream is broken before the first write, so nothing can reach it, and the return value
    // has to tell the caller.
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(Attr::writeAttributes(out, exampleTree()));
}

TEST(XmlFormat, AnObjectWithoutChildrenIsOneEmptyElement)
{
    const AttributePtr top = Attr::createAttribute(Attr::TypeObject, "Empty");
    EXPECT_EQ(compactText(top), "<?xml version=\"1.0\" standalone=\"yes\" ?><root><object name=\"Empty\" /></root>");
    // An empty object must come back as an object with no children, which differs from the null
    // tree that a failed parse gives.
    const AttributePtr read = Attr::parseAttributes(compactText(top).c_str());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getType(), Attr::TypeObject);
    EXPECT_TRUE(childNames(read).empty());
}

// Every byte but zero, in order.
std::string everyNonZeroByte()
{
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end. The result has 255 bytes, with value n at index n - 1.
    for (int byte = 1; byte < 256; ++byte)
        bytes += static_cast<char>(byte);
    return bytes;
}

std::string everyByte()
{
    // Adding a char puts one real zero byte in front, where the literal "\0" would count as an
    // empty C string and add nothing. The result has 256 bytes, each equal to its index.
    return '\0' + everyNonZeroByte();
}

// Five UTF-16 units: one ASCII, one below U+0100, one above it, a surrogate without its partner,
// and a plain letter after it. The lone surrogate is not valid UTF-16, so a conversion that checks
// or replaces characters would fail the round trip.
const std::u16string kWide = u"A\u00e9\u20ac\xd800z";

// A tree of every type, named and valued with every byte but zero, with
// quotes and references in a value, and an object inside.
AttributePtr everyTypeTree()
{
    const AttributePtr top = Attr::createAttribute(Attr::TypeObject, everyNonZeroByte());
    const ObjectRef children(top);
    setValue<Attr::TypeString>(children.create(Attr::TypeString, everyNonZeroByte()), everyNonZeroByte());
    // The value holds starts of byte references that are never completed, the last one cut off by
    // the end of the text. They must be escaped when written, or the reader would refuse them and
    // the whole document.
    setValue<Attr::TypeString>(children.create(Attr::TypeString, "quote\"and'"), "\"'&#x4 &#xZZ; &#x;&#x");
    setValue<Attr::TypeBoolean>(children.create(Attr::TypeBoolean, "b"), true);
    setValue<Attr::TypeInteger>(children.create(Attr::TypeInteger, "i"), INT_MIN);
    setValue<Attr::TypeFloat>(children.create(Attr::TypeFloat, "f"), -123.456);
    setValue<Attr::TypeWideString>(children.create(Attr::TypeWideString, "w"), kWide);
    const std::string chunkBytes = everyByte();
    // The chunk takes a pointer and a length, so the zero byte at the front counts as data and
    // does not end it.
    setValue<Attr::TypeBinary>(children.create(Attr::TypeBinary, "bin"),
                               SharedPtr<QEL::DataChunk>(new QEL::DataChunk(chunkBytes.data(), static_cast<std::uint32_t>(chunkBytes.size()), true)));
    ObjectRef(children.create(Attr::TypeObject, "o")).create(Attr::TypeInteger, "deep");
    return top;
}

TEST(XmlFormat, EveryTypeAndEveryNonZeroByteRoundTrips)
{
    const std::string allBytes = everyNonZeroByte();
    const std::string chunkBytes = everyByte();
    const std::u16string wide = kWide;
    const AttributePtr top = everyTypeTree();

    const AttributePtr read = Attr::parseAttributes(compactText(top).c_str());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, allBytes);
    EXPECT_EQ(valueOf<Attr::TypeString>(child(read, allBytes)), allBytes);
    EXPECT_EQ(valueOf<Attr::TypeString>(child(read, "quote\"and'")), "\"'&#x4 &#xZZ; &#x;&#x");
    EXPECT_TRUE(valueOf<Attr::TypeBoolean>(child(read, "b")));
    EXPECT_EQ(valueOf<Attr::TypeInteger>(child(read, "i")), INT_MIN);
    // The comparison is exact, so the written number needs enough digits to give the same value
    // back.
    EXPECT_EQ(valueOf<Attr::TypeFloat>(child(read, "f")), -123.456);
    EXPECT_EQ(valueOf<Attr::TypeWideString>(child(read, "w")), wide);
    const auto chunk = valueOf<Attr::TypeBinary>(child(read, "bin"));
    // The size must match before the next check reads that many bytes from the chunk.
    ASSERT_EQ(chunk->size, chunkBytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk->data), chunk->size), chunkBytes);
    EXPECT_EQ(childNames(child(read, "o")), std::vector<std::string>{"deep"});
    // Writing the parsed tree again also covers what the single checks pass over, such as the
    // value of "deep".
    EXPECT_EQ(compactText(read), compactText(top));
}

// Saves print straight from the attribute tree; the text must be that of the
// document built through the library, in both layouts.
TEST(XmlFormat, PrintingFromTheTreeGivesTheTextOfTheLibraryDocument)
{
    const AttributePtr withEmptyObject = everyTypeTree();
    ObjectRef(withEmptyObject).create(Attr::TypeObject, "empty");
    // The explicit length of 7 (3 + 1 + 3) keeps the zero byte and what follows it in the name;
    // without it the string would stop at "cut".
    const AttributePtr integer = Attr::createAttribute(Attr::TypeInteger, std::string("cut\0off", 7));
    const AttributePtr objectWithoutObject = everyTypeTree();
    // This changes a tree of its own; the first row's tree comes from a separate call and keeps
    // its children.
    objectWithoutObject->fromString("");
    const std::pair<const char*, AttributePtr> trees[] = {
        {"every type, an empty object", withEmptyObject},
        {"settings example", exampleTree()},
        {"top not an object, name with a zero byte", integer},
        {"object holding no object", objectWithoutObject},
        {"no tree", AttributePtr()},
    };
    for (const auto& [what, tree] : trees) {
        for (const Attr::XmlLayout layout : {Attr::XmlLayout::Formatted, Attr::XmlLayout::Compact}) {
            SCOPED_TRACE(what);
            // Five trees in two layouts give ten comparisons. The result of buildDocument is
            // dereferenced unchecked, so it must return a document even for the null tree.
            EXPECT_EQ(Attr::printDocument(tree, layout), Attr::printXml(*Attr::buildDocument(tree), layout));
        }
    }
}

TEST(XmlFormat, AByteReferenceInAValueIsWrittenAsItStandsAndReadsBackAsItsByte)
{
    const AttributePtr top = Attr::createAttribute(Attr::TypeObject, "Top");
    // A value that itself spells a complete byte reference is the exception to the round trip: six
    // characters go in, the "&" is not escaped, and the single byte 0x41, "A", comes out.
    setValue<Attr::TypeString>(ObjectRef(top).create(Attr::TypeString, "s"), "&#x41;");
    const std::string text = compactText(top);
    EXPECT_NE(text.find("value=\"&#x41;\""), std::string::npos);
    EXPECT_EQ(valueOf<Attr::TypeString>(child(Attr::parseAttributes(text.c_str()), "s")), "A");
}

TEST(XmlFormat, AReferenceToTheZeroByteEndsANameOrAValue)
{
    // The name is cut from "n&#x00;ame" to "n", and the lookup below uses that short name. The
    // value keeps 34 characters before its cut, more than the usual std::string implementations
    // store inline, so a longer, allocated text is covered as well.
    const AttributePtr tree = Attr::parseAttributes(
        document("<string name='n&#x00;ame' value='a value longer than a short string&#x00;rest' />").c_str());
    EXPECT_EQ(childNames(tree), std::vector<std::string>{"n"});
    EXPECT_EQ(valueOf<Attr::TypeString>(child(tree, "n")), "a value longer than a short string");
}

struct ParseCase {
    const char* what;
    std::string text;
    const char* compact;  // the tree read, written compact; null for no tree
};

class ParseAttributes : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseAttributes, GivesTheTreeOfTheFirstObjectElement)
{
    const AttributePtr tree = Attr::parseAttributes(GetParam().text.c_str());
    // A null expectation must return here, because comparing a std::string with a null C string is
    // undefined.
    if (!GetParam().compact) {
        EXPECT_FALSE(tree);
        return;
    }
    ASSERT_TRUE(tree);
    EXPECT_EQ(compactText(tree), GetParam().compact);
}

const std::string kHead = "<?xml version=\"1.0\" standalone=\"yes\" ?><root>";

// Expected texts list children in byte order of their names, not in input order: "b", "i", "f",
// "o", "s" come out as b, f, i, o, s. Values are normalised on the way: "007" becomes 7, "2,50"
// becomes 2.5 and the boolean "yes" becomes false. Element names are case-sensitive, so "Integer"
// is dropped like any unknown element. In the last row the value contains a double quote, which
// makes the writer put it between apostrophes.
INSTANTIATE_TEST_SUITE_P(
    Documents, ParseAttributes,
    ::testing::Values(
        ParseCase{"empty", "", nullptr},
        ParseCase{"malformed", "<root><object name=\"A\"></root>", nullptr},
        ParseCase{"no element", "<?xml version=\"1.0\" ?><!-- c -->", nullptr},
        ParseCase{"no object", "<root><integer name=\"A\" value=\"1\" /></root>", nullptr},
        ParseCase{"other top name, comment, two objects",
                  "<!-- x --><settings><!-- c --><integer name=\"I\" />text<object name=\"A\"><integer name=\"x\" "
                  "value=\"1\" /></object><object name=\"B\" /></settings>",
                  "<?xml version=\"1.0\" standalone=\"yes\" ?><root><object name=\"A\"><integer name=\"x\" "
                  "value=\"1\" /></object></root>"},
        ParseCase{"unknown elements dropped with their content, first of equal names kept",
                  document("<Integer name=\"x\" value=\"1\" /><thing name=\"t\"><integer name=\"in\" /></thing>"
                           "<integer name=\"A\" value=\"1\" /><integer name=\"A\" value=\"2\" />"),
                  "<?xml version=\"1.0\" standalone=\"yes\" ?><root><object name=\"Top\"><integer name=\"A\" "
                  "value=\"1\" /></object></root>"},
        ParseCase{"values rewritten, extra XML attributes, object value and missing value ignored",
                  document("<boolean name=\"b\" value=\"yes\" /><integer name=\"i\" value=\"007\" extra=\"z\" />"
                           "<float name=\"f\" value=\"2,50\" /><string name=\"s\" /><object name=\"o\" "
                           "value=\"v\">t</object>"),
                  "<?xml version=\"1.0\" standalone=\"yes\" ?><root><object name=\"Top\"><boolean name=\"b\" "
                  "value=\"false\" /><float name=\"f\" value=\"2.5\" /><integer name=\"i\" value=\"7\" /><object "
                  "name=\"o\" /><string name=\"s\" value=\"\" /></object></root>"},
        ParseCase{"references, apostrophes and unquoted values",
                  document("<string name='a' value='&#x41;&#x0a;&amp;&lt;&gt;&quot;&apos;&#xe9;' />"
                           "<integer name=b value=12 />"),
                  "<?xml version=\"1.0\" standalone=\"yes\" ?><root><object name=\"Top\"><string name=\"a\" "
                  "value='A&#x0A;&amp;&lt;&gt;&quot;&apos;&#xE9;' /><integer name=\"b\" value=\"12\" />"
                  "</object></root>"}));

class IncludeTest : public AttrFilesTest {
protected:
    std::string include(const std::string& relative) const
    {
        // The extra name must have no effect: the included object enters the tree under the name
        // its own file gives it.
        return "<include file=\"" + path(relative) + "\" name=\"ignored\" />";
    }
};

TEST_F(IncludeTest, AnIncludeAddsTheTopObjectOfItsFile)
{
    write("extra.xml", document("<integer name=\"x\" value=\"5\" />", "Extra"));
    // The missing file and the include without a file add nothing and do not stop the load; "z"
    // stands after them to show that reading goes on.
    write("main.xml", document("<integer name=\"a\" value=\"1\" />" + include("extra.xml") +
                               include("missing.xml") + "<include /><integer name=\"z\" value=\"2\" />"));
    const AttributePtr tree = load("main.xml");
    ASSERT_TRUE(tree);
    // "Extra" comes first because capitals sort before small letters, not because of its place in
    // the file.
    EXPECT_EQ(childNames(tree), (std::vector<std::string>{"Extra", "a", "z"}));
    EXPECT_EQ(valueOf<Attr::TypeInteger>(child(child(tree, "Extra"), "x")), 5);

    // A save writes the included content in place of the include.
    ASSERT_TRUE(Attr::saveAttributes(path("main.xml").c_str(), tree, false, false));
    // The save overwrote the file that held the includes, so main.xml now carries the content
    // itself and no longer refers to extra.xml.
    EXPECT_EQ(read("main.xml"),
              document("<object name=\"Extra\"><integer name=\"x\" value=\"5\" /></object><integer name=\"a\" "
                       "value=\"1\" /><integer name=\"z\" value=\"2\" />"));
}

} // namespace
