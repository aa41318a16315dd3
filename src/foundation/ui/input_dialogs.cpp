/*
 * Implements the input dialogs, each in two branches. When AskResponder finds a responder, its
 * answer is used and no window opens; otherwise the matching modal window runs. Either way the
 * in/out value is written only on acceptance, and a responder that accepts without a value keeps
 * the starting value. Both choice functions share Choose, which also fills in the chosen text.
 */
#include "foundation/ui/input_dialogs.h"

#include <QApplication>
#include <QVariantList>

#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/tfrm_datumbe.h"
#include "foundation/ui/tfrm_idoszak.h"
#include "foundation/ui/tfrm_inp.h"
#include "foundation/ui/tfrm_inpstr.h"
#include "foundation/ui/tfrm_radio.h"

namespace {
QWidget* ParentOrActive(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}

int Choose(int start, const QStringList& items, const QString& caption, QString* chosenText, QWidget* parent)
{
    DialogAnswer answer;
    int index = -1;
    // The caption goes in as both title and text of the request, and the start index as its value.
    if (AskResponder({"choice", caption, caption, items, start}, &answer)) {
        if (answer.accepted)
            index = answer.value.isValid() ? answer.value.toInt() : start;
    } else {
        Tfrm_Radio dialog(start, items, caption, ParentOrActive(parent));
        if (dialog.exec() == QDialog::Accepted)
            index = dialog.selectedIndex();
    }
    // The text is filled only for an index inside the list, so -1 or a responder's out-of-range
    // index leaves it untouched; e.g. items {"a","b"} with index 1 give "b".
    if (chosenText && index >= 0 && index < items.size())
        *chosenText = items[index];
    return index;
}
}  // namespace

bool InputNumber(const QString& title, const QString& prompt, double* value, QWidget* parent)
{
    DialogAnswer answer;
    // The current *value goes to the responder as the request's starting value.
    if (AskResponder({"number", title, prompt, {}, *value}, &answer)) {
        if (answer.accepted && answer.value.isValid())
            *value = answer.value.toDouble();
        return answer.accepted;
    }
    Tfrm_Inp dialog(title, prompt, *value, ParentOrActive(parent));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *value = dialog.value();
    return true;
}

bool InputString(const QString& title, const QString& prompt, QString* text, QChar mask, QWidget* parent)
{
    DialogAnswer answer;
    if (AskResponder({"text", title, prompt, {}, *text}, &answer)) {
        if (answer.accepted && answer.value.isValid())
            *text = answer.value.toString();
        return answer.accepted;
    }
    Tfrm_InpStr dialog(title, prompt, *text, mask, ParentOrActive(parent));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *text = dialog.text();
    return true;
}

int InputChoice(int start, const QString& commaItems, const QString& caption, QString* chosenText, QWidget* parent)
{
    // SplitItems turns the comma text into the item list before the shared choice step runs.
    return Choose(start, Tfrm_Radio::SplitItems(commaItems), caption, chosenText, parent);
}

int InputChoice(int start, const QStringList& items, const QString& caption, QWidget* parent)
{
    return Choose(start, items, caption, nullptr, parent);
}

bool InputDate(QDate* date, const QString& title, QWidget* parent)
{
    // The responder gets the default caption, while the window below receives the title as given,
    // which may be empty.
    const QString caption = title.isEmpty() ? QStringLiteral("Dátum megadása") : title;
    DialogAnswer answer;
    if (AskResponder({"date", caption, {}, {}, *date}, &answer)) {
        if (answer.accepted && answer.value.isValid())
            *date = answer.value.toDate();
        return answer.accepted;
    }
    Tfrm_Datumbe dialog(*date, title, ParentOrActive(parent));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *date = dialog.date();
    return true;
}

bool InputPeriod(QDate* from, QDate* to, const QString& title, QWidget* parent)
{
    const QString caption = title.isEmpty() ? QStringLiteral("Időszak megadása") : title;
    DialogAnswer answer;
    // Both dates go to the responder as one two-item list, the from date first.
    if (AskResponder({"period", caption, {}, {}, QVariantList{*from, *to}}, &answer)) {
        if (answer.accepted) {
            const QVariantList dates = answer.value.toList();
            // An answer that is not a two-item list keeps both dates, yet its acceptance is still
            // returned.
            if (dates.size() == 2) {
                *from = dates[0].toDate();
                *to = dates[1].toDate();
            }
        }
        return answer.accepted;
    }
    Tfrm_Idoszak dialog(*from, *to, title, ParentOrActive(parent));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *from = dialog.from();
    *to = dialog.to();
    return true;
}
