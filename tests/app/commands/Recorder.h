/*
 * Control names passed to the constructor stay as text until build() runs, when create() picks a
 * widget class from each name's prefix and make() registers it, alone or as an array element.
 * Storing a member the class doesn't declare raises Qt's dynamic-property event, which event()
 * turns into a "name=value" entry. Both paths append to one log, so a test can tell what was
 * stored before the load and what after it.
 */
#pragma once
// A recording stand-in for a window the main window's commands open: it has
// exactly the controls it is given, and logs the members stored in it (in
// order), the moment it loads and how it is shown.

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDynamicPropertyChangeEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <functional>

class Recorder : public forms::Form {
public:
    explicit Recorder(QStringList controls = {}) : m_controls(std::move(controls)) {}

    QStringList log;
    int loads = 0;
    // Runs at the end of every load: the design state a test wants.
    std::function<void(Recorder &)> design;

    // Name of the registered control for "name" or "name(i)".
    static QString registered(const QString &name)
    {
        // "optKind(2)" gives base "optKind" and index 2; a name without a bracketed number passes
        // through unchanged.
        static const QRegularExpression element(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
        const auto m = element.match(name);
        return m.hasMatch() ? forms::elementName(m.captured(1), m.captured(2).toInt()) : name;
    }

protected:
    void build() override
    {
        setClientSize(9000, 6000);
        static const QRegularExpression element(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
        int top = 0;
        for (const QString &c : m_controls) {
            const auto m = element.match(c);
            const QString base = m.hasMatch() ? m.captured(1) : c;
            // -1 marks a plain control, because 0 is a valid array index.
            const int index = m.hasMatch() ? m.captured(2).toInt() : -1;
            QWidget *w = create(base, index);
            // The top grows before it is used, so the first control sits at 300 and the third at
            // 900.
            forms::place(w, 15 * 10, top += 300, 1500, 300);
        }
        // Runs once the controls exist but before "load" is logged, so members stored here appear
        // ahead of that entry.
        if (design)
            design(*this);
        log << QStringLiteral("load");
        ++loads;
    }

    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::DynamicPropertyChange) {
            const QByteArray name = static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName();
            // The event arrives after the change, so this reads the new value; a removed property,
            // or one with no text form, logs as "name=".
            log << QString::fromLatin1(name) + QLatin1Char('=') + property(name).toString();
        }
        return forms::Form::event(e);
    }

private:
    template <class T>
    T *make(const QString &base, int index)
    {
        return index >= 0 ? addAt<T>(base, index, 0, 0, 100, 100) : add<T>(base, 0, 0, 100, 100);
    }

    QWidget *create(const QString &base, int index)
    {
        auto starts = [&](const char *p) { return base.startsWith(QLatin1String(p)); };
        if (starts("chk"))
            return make<QCheckBox>(base, index);
        if (starts("opt")) {
            auto *o = make<QRadioButton>(base, index);
            // Qt would otherwise uncheck sibling buttons under the same parent when one is
            // checked, disturbing states set separately.
            o->setAutoExclusive(false);
            return o;
        }
        if (starts("fra") || starts("Frame"))
            return make<QGroupBox>(base, index);
        if (starts("cmd"))
            return make<QPushButton>(base, index);
        if (starts("txt"))
            return make<QLineEdit>(base, index);
        if (starts("dtp"))
            return make<QDateEdit>(base, index);
        if (starts("SSTab")) {
            auto *t = make<QTabWidget>(base, index);
            for (const char *caption : {"DETAILED", "Card", "Check"})
                t->addTab(new QWidget, QString::fromLatin1(caption));
            return t;
        }
        // Any unmatched prefix, including different letter case, falls through to a label.
        return make<QLabel>(base, index);
    }

    QStringList m_controls;
};
