#include "window/accessibility.h"

#include "form/boundary.h"
#include "window/announcer.h"
#include "window/tform1.h"
#include "window/tstatictext.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMetaObject>

namespace brenvix {
namespace {

// A static text; one that reacts to a click is the link to the maker's web
// site. The role follows the click's binding as it stands, which the window
// makes after it has given the text its caption (and so, with a screen
// reader listening, after this interface was asked for).
class StaticTextAccessible : public QAccessibleWidget {
public:
    explicit StaticTextAccessible(TStaticText* text) : QAccessibleWidget(text, QAccessible::StaticText) {}

    QAccessible::Role role() const override { return IsLink() ? QAccessible::Link : QAccessible::StaticText; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Text()->Caption();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = IsLink();
        return state;
    }

    QStringList actionNames() const override
    {
        if (IsLink())
            return {pressAction()};
        return {};
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && IsLink())
            RunInBoundary(Text()->OnClick);
    }

    QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }

private:
    TStaticText* Text() const { return static_cast<TStaticText*>(widget()); }
    bool IsLink() const { return static_cast<bool>(Text()->OnClick); }
};

QAccessibleInterface* AccessibleOf(const QString& /*className*/, QObject* object)
{
    if (auto* form = qobject_cast<TForm1*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    if (auto* announcer = qobject_cast<Announcer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    if (auto* text = qobject_cast<TStaticText*>(object))
        return new StaticTextAccessible(text);
    return nullptr;
}

// While a focus told ahead waits for Qt's own telling of it, every update
// goes through here: Qt's telling is dropped, everything else passes on.
QAccessible::UpdateHandler s_previousHandler = nullptr;
QObject* s_toldFocus = nullptr;

void HoldBackToldFocus(QAccessibleEvent* event);

void StopHoldingBack()
{
    if (s_toldFocus == nullptr)
        return;
    s_toldFocus = nullptr;
    QAccessible::installUpdateHandler(s_previousHandler);
    s_previousHandler = nullptr;
}

void PassOn(QAccessibleEvent* event)
{
    if (s_previousHandler != nullptr) {
        s_previousHandler(event);
        return;
    }
    // To the platform's bridge, which takes updates while no handler is in.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(HoldBackToldFocus);
}

void HoldBackToldFocus(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Focus && event->object() == s_toldFocus) {
        StopHoldingBack();
        return;
    }
    PassOn(event);
}

} // namespace

void InstallAccessibleRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(AccessibleOf);
        return true;
    }();
    (void)installed;
}

void TellFocusFirst(QWidget& widget)
{
    if (!QAccessible::isActive())
        return;
    StopHoldingBack();
    QAccessibleEvent focus(&widget, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    s_previousHandler = QAccessible::installUpdateHandler(HoldBackToldFocus);
    s_toldFocus = &widget;
    // Qt tells of the focus before it goes back to its event loop; should it
    // not, nothing is held back beyond that.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &StopHoldingBack, Qt::QueuedConnection);
}

} // namespace brenvix
