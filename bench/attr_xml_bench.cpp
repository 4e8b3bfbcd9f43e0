// Loads and saves a settings document of about 10,000 attributes and, in the
// same run, times TinyXML's own loading (file read and parse) and saving
// (formatted print to a file) of the same document. The counter "ratio" is
// our time over the library's; it should stay below 1.5.
#include "attr/attribute_files.h"
#include "attr/attribute_xml.h"
#include "bench/alternating_ratio.h"
#include "platform/win32/path_translation.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr double kAllowedRatio = 1.5;

// 100 objects of 100 attributes each, of every value type.
std::string largeDocumentText()
{
    std::string text = "<?xml version=\"1.0\" standalone=\"yes\" ?><root><object name=\"Top\">";
    for (int group = 0; group < 100; ++group) {
        text += "<object name=\"Group" + std::to_string(group) + "\">";
        for (int i = 0; i < 100; ++i) {
            const std::string name = "Key" + std::to_string(i);
            switch (i % 5) {
            case 0:
                text += "<integer name=\"" + name + "\" value=\"" + std::to_string(group * i) + "\" />";
                break;
            case 1:
                text += "<boolean name=\"" + name + "\" value=\"true\" />";
                break;
            case 2:
                text += "<float name=\"" + name + "\" value=\"" + std::to_string(i) + ".25\" />";
                break;
            case 3:
                text += "<string name=\"" + name + "\" value=\"Some text &amp; more &#xE9;\" />";
                break;
            default:
                text += "<binary name=\"" + name + "\" value=\"YWJjZGVmZ2hpamtsbW5vcA==\" />";
            }
        }
        text += "</object>";
    }
    return text + "</object></root>";
}

// A scratch folder holding the document as a settings file, formatted as
// the options program writes it; removed at the end of the run.
class Scratch {
public:
    Scratch()
    {
        char pattern[] = "/tmp/attr-xml-bench-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        folder = pattern;
        const Attr::AttributePtr tree = Attr::parseAttributes(largeDocumentText().c_str());
        if (!Attr::saveAttributes(system("settings.xml").c_str(), tree, false, true))
            std::abort();
    }
    ~Scratch()
    {
        std::remove(host("settings.xml").c_str());
        std::remove(host("ours.xml").c_str());
        std::remove(host("library.xml").c_str());
        rmdir(folder.c_str());
    }

    std::string host(const std::string& name) const { return folder + "/" + name; }
    std::string system(const std::string& name) const { return win32::toDrivePath(host(name)); }

private:
    std::string folder;
};

void loadVersusLibraryLoad(benchmark::State& state)
{
    const Scratch scratch;
    const std::string path = scratch.system("settings.xml");
    const std::string hostPath = scratch.host("settings.xml");
    bench::compareAlternately(
        state, [&] { benchmark::DoNotOptimize(Attr::loadAttributes(path.c_str(), "")); },
        [&] {
            TiXmlDocument document;
            benchmark::DoNotOptimize(document.LoadFile(hostPath.c_str(), TIXML_ENCODING_LEGACY));
        },
        kAllowedRatio, "ours", "tinyxml");
}

void saveVersusLibrarySave(benchmark::State& state)
{
    const Scratch scratch;
    const Attr::AttributePtr tree = Attr::loadAttributes(scratch.system("settings.xml").c_str(), "");
    TiXmlDocument parsed;
    parsed.LoadFile(scratch.host("settings.xml").c_str(), TIXML_ENCODING_LEGACY);
    const std::string ours = scratch.system("ours.xml");
    const std::string library = scratch.host("library.xml");
    bench::compareAlternately(
        state, [&] { benchmark::DoNotOptimize(Attr::saveAttributes(ours.c_str(), tree, false, true)); },
        [&] { benchmark::DoNotOptimize(parsed.SaveFile(library.c_str())); }, kAllowedRatio, "ours", "tinyxml");
}

BENCHMARK(loadVersusLibraryLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(saveVersusLibrarySave)->Unit(benchmark::kMillisecond);

} // namespace
