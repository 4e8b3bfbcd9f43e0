#pragma once

// Test interface of the Win32 stand-in: lets tests set up what the machine would otherwise decide.

#include <optional>
#include <string>

namespace win32_test {

// Makes SHGetFolderPathA(CSIDL_PERSONAL) report the given Linux folder, or fail when it is nullopt
// (a machine without a documents folder), until endDocumentsFolderOverride.
void overrideDocumentsFolder(const std::optional<std::string>& hostFolder);
void endDocumentsFolderOverride();

// The override for the lifetime of a scope.
class ScopedDocumentsFolder {
public:
    explicit ScopedDocumentsFolder(const std::optional<std::string>& hostFolder)
    {
        overrideDocumentsFolder(hostFolder);
    }
    ~ScopedDocumentsFolder() { endDocumentsFolderOverride(); }
    ScopedDocumentsFolder(const ScopedDocumentsFolder&) = delete;
    ScopedDocumentsFolder& operator=(const ScopedDocumentsFolder&) = delete;
};

// Lets the calling thread's next `successes` file-mapping calls (CreateFileMappingA, MapViewOfFile)
// succeed, then makes the following `failures` fail with ERROR_NOT_ENOUGH_MEMORY, as a machine out of
// address space or disk would.
void failMappings(long successes, long failures = 1);
void stopFailingMappings();

// Armed mapping failures for the lifetime of a scope.
class ScopedMappingFailure {
public:
    explicit ScopedMappingFailure(long successes, long failures = 1) { failMappings(successes, failures); }
    ~ScopedMappingFailure() { stopFailingMappings(); }
    ScopedMappingFailure(const ScopedMappingFailure&) = delete;
    ScopedMappingFailure& operator=(const ScopedMappingFailure&) = delete;
};

} // namespace win32_test
