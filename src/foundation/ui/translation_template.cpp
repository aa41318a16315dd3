/*
 * Writes a window's texts into an ini file as a translation template, in a section named after the
 * window's object name. A process-wide flag switches the automatic variant on. The writer walks
 * the window's actions and its own widgets, adding one key per caption, hint, tab title, radio
 * item or grid column header. TemplateWriter skips any key that already has a value.
 */
#include "foundation/ui/translation_template.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include "foundation/core/ini_file.h"
#include "foundation/core/settings.h"

namespace {
// Off until SetTranslationTemplateMode turns it on.
bool g_mode = false;

// Qt names its own helper objects "qt_..." or "_q_..."; they are not ours to translate.
bool OwnName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith("qt_") && !name.startsWith("_q_");
}

class TemplateWriter {
public:
    TemplateWriter(IniFile& ini, const QString& section) : m_ini(ini), m_section(section) {}

    void put(const QString& key, const QString& value)
    {
        // A key whose current value reads as empty is written; any other key is left alone.
        if (!m_ini.readString(m_section, key).isEmpty())
            return;
        m_ini.writeString(m_section, key, value);
    }

private:
    IniFile& m_ini;
    QString m_section;
};
}  // namespace

void SetTranslationTemplateMode(bool on)
{
    g_mode = on;
}

bool TranslationTemplateMode()
{
    return g_mode;
}

void WriteTranslationTemplate(QWidget* window)
{
    if (!g_mode || !window)
        return;
    IniFile ini(ConfigFolder() + "/lang.ini");
    WriteTranslationTemplate(window, ini);
}

void WriteTranslationTemplate(QWidget* window, IniFile& ini)
{
    const QString section = window->objectName();
    // A window without an object name has no section, and it is skipped before the file is
    // touched.
    if (section.isEmpty())
        return;
    TemplateWriter out(ini, section);
    ini.beginUpdate();
    out.put("Caption", window->windowTitle());

    for (QAction* action : window->findChildren<QAction*>()) {
        // An action is keyed by its object name, so an unnamed one gets no entry.
        if (!OwnName(action->objectName()))
            continue;
        out.put(action->objectName() + ".Caption", action->text());
        out.put(action->objectName() + ".Hint", action->toolTip());
    }

    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Child windows record their own section when they are shown.
        if (widget->window() != window)
            continue;
        // Tab titles are read from the tab widget but keyed by each page's name. They are
        // therefore written even when the tab widget itself has no name.
        if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                QWidget* page = tabs->widget(i);
                if (OwnName(page->objectName()))
                    out.put(page->objectName() + ".Caption", tabs->tabText(i));
            }
        }
        const QString name = widget->objectName();
        if (!OwnName(name))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            out.put(name + ".Caption", label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            out.put(name + ".Caption", button->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            out.put(name + ".Caption", group->title());
            // A group of option buttons is a radio group: its items in order.
            const auto radios = group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
            for (int i = 0; i < radios.size(); ++i)
                out.put(name + ".Item" + QString::number(i), radios[i]->text());
        } else if (auto* grid = qobject_cast<QTableView*>(widget)) {
            if (QAbstractItemModel* model = grid->model()) {
                for (int i = 0; i < model->columnCount(); ++i) {
                    const QString n = QString::number(i);
                    // Column i gets the key name[i].Caption.Itemi, for example
                    // grdAdatbazisok[1].Caption.Item1 for the second column.
                    out.put(name + "[" + n + "].Caption.Item" + n,
                            model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString());
                }
            }
        }
    }
    ini.endUpdate();
}
