/*
 * Holds the settings as an attribute tree, loaded in the constructor and changed only in memory
 * until save() writes it whole. Getters and setters reach the children of "UserData" through
 * findTyped, which turns a missing key, a key of another type and a missing "UserData" into the
 * same null.
 */
#include "options/settings_file.h"

#include "attr/attribute_files.h"
#include "attr/object_ref.h"
#include "attr/typed_attribute.h"
#include "platform/win32/file_attributes.h"

#include <cerrno>
#include <system_error>
#include <utility>

namespace {

// The cast is unchecked: the attribute must be non-null and of type N, which get and set ensure
// through findTyped.
template <int N>
Attr::AttributeValue<N>& valueOf(const Attr::AttributePtr& attribute)
{
    return *static_cast<Attr::TypedAttribute<N>&>(*attribute).value;
}

bool isReadOnly(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

} // namespace

// The loader writes its reason into loadFailure while root is being initialized, so loadFailure
// must stay declared before root in the class.
SettingsFile::SettingsFile(const char* path) : path(path), root(Attr::loadAttributes(path, "", &loadFailure))
{
    if (!root)
        return;
    const Attr::AttributePtr& found = Attr::ObjectRef(root).find("UserData");
    // A "UserData" that is no object holds no keys.
    if (found && found->getType() == Attr::TypeObject)
        userData = found;
}

SettingsFile::SettingsFile(const char* path, std::string whyNotLoaded)
    : path(path), loadFailure(std::move(whyNotLoaded))
{
}

SettingsFile::~SettingsFile()
{
    // The key object goes before the tree that holds it.
    userData = Attr::AttributePtr();
    root = Attr::AttributePtr();
}

std::optional<std::string> SettingsFile::save()
{
    // The loader gives no reason when there is no file.
    if (!root)
        return loadFailure.empty() ? "the file does not exist" : "the file could not be read: " + loadFailure;
    // Successful calls don't reset errno, so an old error could otherwise be reported as the
    // reason for this failure.
    errno = 0;
    if (Attr::saveAttributes(path.c_str(), root, false, true))
        return std::nullopt;
    // Copied at once, because the file query in isReadOnly may change errno.
    const int error = errno;
    // A read-only file is refused as access denied; the player is told which protection stopped the save.
    if (error == EACCES && isReadOnly(path))
        return "the file is read-only";
    return error ? std::generic_category().message(error) : std::string("the file could not be written");
}

Attr::AttributePtr SettingsFile::findTyped(const char* key, int type) const
{
    if (!userData)
        return {};
    const Attr::AttributePtr& child = Attr::ObjectRef(userData).find(key);
    return child && child->getType() == type ? child : Attr::AttributePtr();
}

template <int N>
Attr::ValueOf<N> SettingsFile::get(const char* key, Attr::ValuePass<N> defaultValue) const
{
    const Attr::AttributePtr child = findTyped(key, N);
    return child ? valueOf<N>(child).get() : defaultValue;
}

template <int N>
void SettingsFile::set(const char* key, Attr::ValuePass<N> value, bool create)
{
    Attr::AttributePtr child = findTyped(key, N);
    // The second lookup ignores the type, to tell a missing key from one of another type. If
    // "HWSound" is stored as an integer, findTyped gives null but find does not, so no second
    // "HWSound" is created and the new value is dropped.
    if (!child && create && userData && !Attr::ObjectRef(userData).find(key))
        child = Attr::ObjectRef(userData).create(N, key);
    if (child)
        valueOf<N>(child).set(value);
}

bool SettingsFile::getBool(const char* key, bool defaultValue) const
{
    return get<Attr::TypeBoolean>(key, defaultValue);
}

void SettingsFile::setBool(const char* key, bool value)
{
    set<Attr::TypeBoolean>(key, value, true);
}

int SettingsFile::getDisplayModeWidth() const
{
    return get<Attr::TypeInteger>("DisplayModeWidth", 1024);
}

int SettingsFile::getDisplayModeHeight() const
{
    return get<Attr::TypeInteger>("DisplayModeHeight", 768);
}

void SettingsFile::setDisplayModeWidth(int value)
{
    set<Attr::TypeInteger>("DisplayModeWidth", value, false);
}

void SettingsFile::setDisplayModeHeight(int value)
{
    set<Attr::TypeInteger>("DisplayModeHeight", value, false);
}
