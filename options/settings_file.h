#pragma once

#include "attr/abstract_attribute.h"
#include "attr/attribute_types.h"

#include <optional>
#include <string>

// The options program's view of the player's settings file: the tree loaded
// once at start, typed access to the keys of its object "UserData", and the
// whole tree written back on request. A key stored under another type than
// its own counts as absent: getters give their default and setters leave it
// as it is, so the player's data is never retyped.
class SettingsFile {
public:
    explicit SettingsFile(const char* path);
    // A settings file that was not loaded, for the reason given: the getters give their
    // defaults, the setters change nothing and save() says why nothing was written.
    SettingsFile(const char* path, std::string whyNotLoaded);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // Regenerates the file from the whole tree (formatted, uncompressed).
    // Nothing is written when no tree was loaded, and the answer says why:
    // there was no file (none is made), or the file that exists could not
    // be read (it is never overwritten). When the file cannot be written,
    // the old one stays whole and the answer says why: "the file is
    // read-only" for a file without write permission, else the system's text
    // for the error ("No space left on device" and the like); otherwise the
    // answer is empty. A file that is a symbolic link is written where its
    // links lead, and the links stay.
    [[nodiscard]] std::optional<std::string> save();

    // The settings file's path, in the form it was chosen in.
    const std::string& getPath() const { return path; }

    bool getBool(const char* key, bool defaultValue) const;
    // Creates the boolean when "UserData" has no such key.
    void setBool(const char* key, bool value);

    int getDisplayModeWidth() const;
    int getDisplayModeHeight() const;
    // The size keys are set only when they exist; they are never created.
    void setDisplayModeWidth(int value);
    void setDisplayModeHeight(int value);

    bool getHWCursor() const { return getBool("HWCursor", false); }
    void setHWCursor(bool value) { setBool("HWCursor", value); }
    bool getIntro() const { return getBool("Intro", true); }
    void setIntro(bool value) { setBool("Intro", value); }

private:
    // The child key of "UserData" when it has the given type, else null.
    Attr::AttributePtr findTyped(const char* key, int type) const;

    // The value of the key when it has type N, else defaultValue.
    template <int N>
    Attr::ValueOf<N> get(const char* key, Attr::ValuePass<N> defaultValue) const;

    // Sets the key when it has type N; with create, a missing key is made first.
    template <int N>
    void set(const char* key, Attr::ValuePass<N> value, bool create);

    std::string path;
    // Why the file, which exists, gave no tree; empty when it loaded or does not exist.
    std::string loadFailure;
    Attr::AttributePtr root;
    Attr::AttributePtr userData;
};
