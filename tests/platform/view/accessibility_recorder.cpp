/*
 * Turns on Qt's accessibility and collects the events Qt raises, then puts them into words for
 * tests to compare. The constructor installs record as Qt's update handler; record resolves each
 * event's object to the window it shows and appends the result to the living recorder's list.
 * describe later builds the text from that entry through typeName and stateNames. The handler
 * reaches its recorder through one shared pointer, so only one recorder may live at a time.
 */
#include "tests/platform/view/accessibility_recorder.h"

#include "platform/view/control_widget.h"
#include "platform/view/window_widget.h"

#include <QAccessibleEvent>
// Qt keeps the switch its bridge turns on to itself; Qt's own tests of accessibility turn it on so.
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace view_test {

namespace {

// Qt's update handler is a plain function pointer and carries no object. This is set before the
// handler is installed and cleared after it is removed, so record finds it non-null.
AccessibilityRecorder* recorder = nullptr;

// dynamic_cast passes a null object through, so no object and an object of another class both give
// null.
HWND windowOf(QObject* object)
{
    if (auto* window = dynamic_cast<view::WindowWidget*>(object))
        return window->window();
    auto* control = dynamic_cast<view::ControlWidget*>(object);
    return control ? control->control() : nullptr;
}

void record(QAccessibleEvent* event)
{
    QAccessible::State changed;
    // Only events of this type are of the derived class, so the cast is valid here alone; for the
    // others all flags stay clear.
    if (event->type() == QAccessible::StateChanged)
        changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    // Copies what is needed, as the event lives only for the length of the call.
    recorder->heard.push_back({event->type(), windowOf(event->object()), event->child(), changed});
}

void setActive(bool active)
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(active);
}

std::string typeName(const AccessibilityRecorder::Heard& event)
{
    switch (event.type) {
    case QAccessible::Focus:
        return "Focus";
    case QAccessible::Selection:
        return "Selection";
    case QAccessible::NameChanged:
        return "NameChanged";
    case QAccessible::ObjectShow:
        return "ObjectShow";
    case QAccessible::ObjectHide:
        return "ObjectHide";
    case QAccessible::StateChanged:
        // These are the flags that changed, not their new values: pressing and releasing a button
        // both read "pressed".
        return stateNames(event.changed);
    default:
        return "event " + std::to_string(event.type);
    }
}

} // namespace

AccessibilityRecorder::AccessibilityRecorder()
{
    recorder = this;
    QAccessible::installUpdateHandler(record);
    setActive(true);
}

AccessibilityRecorder::~AccessibilityRecorder()
{
    // Undoes the constructor's steps in reverse order.
    setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    recorder = nullptr;
}

std::string stateNames(const QAccessible::State& state)
{
    // The order of this table is the order in the joined text, which tests compare literally, so
    // moving an entry changes their expectations.
    const std::pair<bool, const char*> flags[] = {
        {state.active, "active"},       {state.focusable, "focusable"},   {state.focused, "focused"},
        {state.checkable, "checkable"}, {state.checked, "checked"},       {state.pressed, "pressed"},
        {state.defaultButton, "default"}, {state.selectable, "selectable"}, {state.selected, "selected"},
        {state.disabled, "disabled"},   {state.invisible, "invisible"},   {state.offscreen, "offscreen"},
    };
    std::string names;
    for (const auto& [set, name] : flags)
        if (set)
            names += (names.empty() ? "" : "+") + std::string(name);
    return names;
}

std::string describe(const AccessibilityRecorder::Heard& event, const std::string& window)
{
    std::string text = typeName(event) + " " + window;
    return event.child >= 0 ? text + ":" + std::to_string(event.child) : text;
}

} // namespace view_test
