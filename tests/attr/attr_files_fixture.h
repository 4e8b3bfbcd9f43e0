#pragma once

#include "attr/abstract_attribute.h"
#include "attr/attribute_files.h"
#include "attr/attribute_xml.h"
#include "platform/win32/path_translation.h"
#include "tests/platform/win32/temp_folder.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// A fresh temporary folder for attribute files, addressed by the tests in
// the system's own (drive) form of paths.
class AttrFilesTest : public ::testing::Test {
protected:
    // The drive-form path of a file below the folder.
    std::string path(const std::string& relative) const
    {
        return win32::toDrivePath(folder.host(relative));
    }

    void write(const std::string& relative, const std::string& content) const { folder.write(relative, content); }
    std::string read(const std::string& relative) const { return folder.read(relative); }
    bool exists(const std::string& relative) const { return std::filesystem::exists(folder.host(relative)); }

    // Writes content gzip-compressed.
    void writeGzip(const std::string& relative, const std::string& content) const
    {
        gzFile file = gzopen(folder.host(relative).c_str(), "wb9");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(gzwrite(file, content.data(), static_cast<unsigned>(content.size())), int(content.size()));
        ASSERT_EQ(gzclose(file), Z_OK);
    }

    // The decompressed content of a file.
    std::string readGzip(const std::string& relative) const
    {
        gzFile file = gzopen(folder.host(relative).c_str(), "rb");
        std::string text;
        char block[4096];
        int count;
        while (file && (count = gzread(file, block, sizeof block)) > 0)
            text.append(block, count);
        if (file)
            gzclose(file);
        return text;
    }

    Attr::AttributePtr load(const std::string& relative, const char* extList = "") const
    {
        return Attr::loadAttributes(path(relative).c_str(), extList);
    }

    TempFolder folder;
};

// The compact text of a tree: two trees are equal when their texts are.
inline std::string compactText(const Attr::AttributePtr& top)
{
    std::ostringstream out;
    Attr::writeAttributes(out, top);
    return out.str();
}

// A document of the file format around the given elements of the top object.
inline std::string document(const std::string& topChildren, const std::string& topName = "Top")
{
    return "<?xml version=\"1.0\" standalone=\"yes\" ?><root><object name=\"" + topName + "\">" + topChildren +
           "</object></root>";
}
