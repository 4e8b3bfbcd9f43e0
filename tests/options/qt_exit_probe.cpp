// Linked into a copy of the options program for the end-to-end test of its ways out: the program
// ends with status 70 and a line on standard error when Qt objects of its own are still alive as
// main returns. They must all be gone inside main's scope: one left to the static destructors at
// exit may use Qt's globals after they are destroyed. Qt itself keeps two kinds of object for the
// whole process, which it destroys with its own globals: the main thread's and the plugins'.

#include <QApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

// Qt's table of hooks for tools, which calls these functions for every object made and destroyed
// (declared by Qt in a header of its own for tools, not installed with the library).
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace {

constexpr int addObjectHook = 3;
constexpr int removeObjectHook = 4;
constexpr int probeFailure = 70;

// Made on the heap and never freed, so that they outlive every static destructor. Qt makes and
// destroys objects on threads of its own too.
std::set<QObject*>& liveObjects()
{
    static auto* objects = new std::set<QObject*>;
    return *objects;
}

std::mutex& liveObjectsLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

bool endsWith(const char* text, const char* tail)
{
    std::size_t length = std::strlen(text);
    std::size_t tailLength = std::strlen(tail);
    return length >= tailLength && std::strcmp(text + length - tailLength, tail) == 0;
}

bool keptByQtForTheProcess(const QObject* object)
{
    if (qobject_cast<const QThread*>(object))
        return true;
    for (const QMetaObject* type = object->metaObject(); type; type = type->superClass())
        if (endsWith(type->className(), "Plugin"))
            return true;
    return false;
}

// Exit handlers run in the reverse order of their registration, and static destructors with
// them: this one, registered when main makes the first Qt object, runs before the destructors
// of every global made before that, whatever they hold.
void atMainReturn()
{
    const std::lock_guard guard(liveObjectsLock());
    int left = 0;
    for (const QObject* object : liveObjects()) {
        if (keptByQtForTheProcess(object))
            continue;
        std::fprintf(stderr, "exit probe: a %s outlived main\n", object->metaObject()->className());
        ++left;
    }
    if (left)
        std::_Exit(probeFailure);
}

void added(QObject* object)
{
    const std::lock_guard guard(liveObjectsLock());
    if (liveObjects().empty())
        std::atexit(atMainReturn);
    liveObjects().insert(object);
}

void removed(QObject* object)
{
    const std::lock_guard guard(liveObjectsLock());
    liveObjects().erase(object);
}

struct Probe {
    Probe()
    {
        liveObjects();
        liveObjectsLock();
        qtHookData[addObjectHook] = reinterpret_cast<quintptr>(&added);
        qtHookData[removeObjectHook] = reinterpret_cast<quintptr>(&removed);
    }
} probe;

} // namespace
