// Effect file headers: what a header declares, and how malformed or oversized headers are refused.

#include "tests/render/effects/effect_describe.h"
#include "tests/render/effects/effect_fixture.h"
#include "tests/render/effects/effect_views.h"

#include <gtest/gtest.h>

namespace {

class EffectHeader : public EffectFixture {
protected:
    // The messages of the lines written at the level "ERROR".
    std::vector<std::string> errors() const
    {
        std::vector<std::string> result;
        const std::vector<std::string> lines = log.lines();
        // Runs parallel to the lines: entry i is the message part of line i.
        const std::vector<std::string> messages = log.messages();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The tabs tie the match to the level column, so a message that merely contains the
            // word does not count.
            if (lines[i].find("\tERROR\t") != std::string::npos)
                result.push_back(messages[i]);
        }
        return result;
    }
};

// One accepted header, given as the three parts that lfx() puts together, and the text that
// describe() must return for it.
struct HeaderRow {
    const char* what;
    std::string pins;
    std::string params;
    std::string techs;
    std::string expected;
};

// Codes are listed as code:position. For QUALITY(low,not_used,high) that gives 0:0 and 2:2, with
// position 1 noted as notUsed; not_used still counts as a value, so the total is 2 * 3 * 2 = 12.
// In the slot row the first tAlbedo takes material slot 0 and the repeat takes 1, so one name
// remains but the count is 2.
const HeaderRow headerRows[] = {
    {"no dimension: one variant", "", "", "compile fx ();", "pins: | slots: | counts 0/0/0 | dims: | total 1 | compile fx()"},
    {"pins skip separators and unknown names", "SHADER_VERSION, nothing; VERTEX_FOG", "", "compile fx ();",
     "pins: SHADER_VERSION,VERTEX_FOG | slots: | counts 0/0/0 | dims: | total 1 | compile fx()"},
    {"parameters take slots per scope; a repeat takes the later slot",
     "", "mWorld, vAmbient tAlbedo; unknown vInstData tAlbedo fTime", "compile fx ();",
     "pins: | slots: g vAmbient=0 g fTime=1 m tAlbedo=1 i mWorld=0 i vInstData=1 | counts 2/2/2 | dims: | total 1 "
     "| compile fx()"},
    {"dimensions span the space; a comma before the brace is accepted", "", "",
     "SHADER_VERSION 20, 30 { QUALITY low, not_used, high, { ANIMATION_TYPE SKINED, RIGID {\n"
     "compile fx (QUALITY, ANIMATION_TYPE,); } } }",
     "pins: | slots: | counts 0/0/0 | dims: SHADER_VERSION(20,30) codes 2:0 3:1; QUALITY(low,not_used,high) codes "
     "0:0 2:2 notUsed 1; ANIMATION_TYPE(SKINED,RIGID) codes 0:1 1:0 | total 12 | compile fx(QUALITY,ANIMATION_TYPE)"},
    {"dependencies follow a value", "", "",
     "PLANT_TYPE SPRITE (AS_PLANT, BLENDED), GRASS(AS_PLANT), SOLID { compile fx (PLANT_TYPE, AS_PLANT); }",
     "pins: | slots: | counts 0/0/0 | dims: PLANT_TYPE(SPRITE[AS_PLANT+BLENDED],GRASS[AS_PLANT],SOLID) codes 0:0 1:2 "
     "2:1 | total 3 | compile fx(PLANT_TYPE,AS_PLANT)"},
    {"several statements, the further source read once", "", "",
     "compile fx (); compile lib (HAZE); compile lib (); /* tail */ end",
     "pins: | slots: | counts 0/0/0 | dims: | total 1 | compile fx() | compile lib(HAZE) | compile lib()"},
};

TEST_F(EffectHeader, DeclaresPinsSlotsDimensionsAndStatements)
{
    for (const HeaderRow& row : headerRows) {
        SCOPED_TRACE(row.what);
        // lib.lfx is present for every row, though only the last one compiles it.
        files({{"fx.lfx", lfx(row.pins, row.params, row.techs, "// effect source\nfloat4 vAmbient;\n")},
               {"lib.lfx", "float4 shared;\n"}});
        Effect* effect = Effect::getEffect("fx");
        ASSERT_NE(effect, nullptr) << log.messages().back();
        EXPECT_EQ(describe(*effect), row.expected);
        // The effect's own source begins directly after the closing brace of the header, with
        // nothing of the header left in it.
        EXPECT_EQ(compilerText(EffectView(*effect).sources()[0]), "// effect source\nfloat4 vAmbient;\n");
        EXPECT_EQ(effect->index, 0);
        // Each row reuses the name "fx" and expects index 0, so the effect of this row has to be
        // gone before the next one is loaded.
        Effect::releaseAll();
    }
}

TEST_F(EffectHeader, FurtherSourcesAreWholeFilesUnderTheirOwnName)
{
    files({{"fx.lfx", lfx("", "", "compile fx (); compile lib ();")}, {"lib.lfx", "// all of it\n"}});
    // The part after the plus sign belongs to the effect's name but not to its source, which is
    // still called "fx" below.
    Effect* effect = Effect::getEffect("fx+INSTANCING");
    ASSERT_NE(effect, nullptr);
    const std::span<const SDDataChunk> sources = EffectView(*effect).sources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].name, "fx");
    EXPECT_EQ(sources[1].name, "lib");
    EXPECT_EQ(compilerText(sources[1]), "// all of it\n");
}

// A text of n names separated by blanks.
std::string repeated(const std::string& item, int n, const std::string& separator = " ")
{
    std::string text;
    // The separator goes in front of each item except the first, so three HAZE with a comma give
    // "HAZE,HAZE,HAZE" and a count of 0 gives an empty text.
    for (int i = 0; i < n; ++i)
        text += (i ? separator : "") + item;
    return text;
}

// n dimension lines of LOD_NUM with eight values each, and the statement inside them.
std::string dimensions(int n)
{
    // Each line opens a brace, and the n braces at the end close them, so the header stays
    // balanced and only its size is tested. The space has 8 to the power of n variants.
    return repeated("LOD_NUM 0,1,2,3,0,1,2,3 {", n, "\n") + " compile fx (); " + repeated("}", n);
}

// Holds the whole file text rather than its parts, because several rows break the header block
// that lfx() would always write correctly.
struct RefusedRow {
    const char* what;
    std::string text;
    std::vector<std::string> errors; // the ERROR lines; the lexer reports the others at "MESSAGE"
};

// The two messages differ only in the case of one letter. The lower-case one is expected where
// GlobalPins is missing, not opened or not closed, the other for the remaining refusals at level
// "ERROR".
const std::string wrongFx = "Wrong Fx header format in file:fx.lfx";
const std::string wrongLowerFx = "Wrong fx header format in file:fx.lfx";

// The first rows break the syntax, the later ones exceed a limit. Eight pins, eight values and
// four dependencies are accepted elsewhere in these tests, and here one more of each is refused.
// In the row of five sources the statements name four files, and the effect's own source is the
// fifth.
const RefusedRow refusedRows[] = {
    {"no header", "Header { }", {}},
    {"no brace after FxHeader", "FxHeader GlobalPins { } }", {wrongFx}},
    {"no GlobalPins", "FxHeader { Params { } Techs { compile fx (); } }", {wrongLowerFx}},
    {"GlobalPins not opened", "FxHeader { GlobalPins SHADER_VERSION } }", {wrongLowerFx}},
    {"GlobalPins not closed", "FxHeader { GlobalPins { SHADER_VERSION", {wrongLowerFx}},
    {"no Params", "FxHeader { GlobalPins { } Techs { compile fx (); } }", {wrongFx}},
    {"Params not closed", "FxHeader { GlobalPins { } Params { mWorld", {wrongFx}},
    {"no Techs", "FxHeader { GlobalPins { } Params { } Dims { compile fx (); } }", {wrongFx}},
    {"header block not balanced", "FxHeader { GlobalPins { } Params { } Techs { compile fx (); }", {wrongFx}},
    {"no brace after Techs", lfx("", "", "").replace(lfx("", "", "").find("Techs {"), 7, "Techs"), {}},
    {"unknown flag", lfx("", "", "SHADER_LEVEL 20 { compile fx (); }"), {}},
    {"unknown value", lfx("", "", "QUALITY low, ultra { compile fx (); }"), {}},
    {"a dependency with values other than true", lfx("", "", "PLANT_TYPE SOLID (QUALITY) { compile fx (); }"), {}},
    {"an empty dependency list", lfx("", "", "PLANT_TYPE SOLID () { compile fx (); }"), {}},
    {"no separator after a value", lfx("", "", "QUALITY low high { compile fx (); }"), {}},
    {"no statement", lfx("", "", "QUALITY low { }"), {}},
    {"unknown flag in a statement", lfx("", "", "compile fx (QUALITY, FAST);"), {}},
    {"no semicolon", lfx("", "", "compile fx (QUALITY) compile fx ();"), {}},
    {"missing further source", lfx("", "", "compile nothing ();"), {}},
    {"nine pins", lfx(repeated("HAZE", 9), "", "compile fx ();"), {wrongFx}},
    {"five instance slots", lfx("", "mWorld mLightInfo vTexTr vInstData vSepia", "compile fx ();"), {wrongFx}},
    {"seventeen material slots", lfx("", repeated("tAlbedo", 17), "compile fx ();"), {wrongFx}},
    {"seventeen dimensions", lfx("", "", dimensions(17)), {wrongFx}},
    {"nine values", lfx("", "", "LOD_NUM 0,1,2,3,0,1,2,3,not_used { compile fx (); }"), {wrongFx}},
    {"five dependencies",
     lfx("", "", "QUALITY low (AS_PLANT, BLENDED, NO_ALPHA, USE_NORMALMAP, HAZE) { compile fx (); }"), {wrongFx}},
    {"five statements", lfx("", "", repeated("compile fx ();", 5)), {wrongFx}},
    {"seventeen flags in a statement", lfx("", "", "compile fx (" + repeated("HAZE", 17, ",") + ");"), {wrongFx}},
    {"five sources", lfx("", "", "compile a (); compile b (); compile c (); compile d ();"), {wrongFx}},
    {"an empty dimension", lfx("", "", "QUALITY { compile fx (); }"), {wrongFx}},
    {"an empty dimension after a comma", lfx("", "", "QUALITY , { compile fx (); }"), {}},
    {"more variants than handles", lfx("", "", dimensions(11)), {wrongFx}},
};

TEST_F(EffectHeader, RefusesMalformedAndOversizedHeadersWithTheirLine)
{
    for (const RefusedRow& row : refusedRows) {
        SCOPED_TRACE(row.what);
        // The four empty files exist so that the row with five sources fails on the number of
        // sources and not on a missing file.
        files({{"fx.lfx", row.text}, {"a.lfx", ""}, {"b.lfx", ""}, {"c.lfx", ""}, {"d.lfx", ""}});
        // The log keeps growing over the rows, so the errors already there are counted first and
        // skipped in the comparison.
        const std::size_t before = errors().size();
        EXPECT_EQ(Effect::getEffect("fx"), nullptr);
        const std::vector<std::string> all = errors();
        // Compares the complete list of new errors. An empty expectation therefore also demands
        // that nothing was written at level "ERROR".
        EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()), row.errors);
    }
}

// Ten dimensions of eight values give 8^10 = 2^30 variants, which a 32-bit signed handle can still
// number. An eleventh would make 2^33, the case refused above.
TEST_F(EffectHeader, ASpaceOfTwoToTheThirtyVariantsIsAccepted)
{
    files({{"fx.lfx", lfx("", "", dimensions(10))}});
    Effect* effect = Effect::getEffect("fx");
    ASSERT_NE(effect, nullptr);
    // The variants are only counted here; none is made or compiled.
    EXPECT_EQ(effect->variantTotal, 1 << 30);
}

} // namespace
