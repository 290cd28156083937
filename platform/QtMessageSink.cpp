// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "QtMessageSink.h"

#include "AppSettings.h"

#include <QApplication>
#include <QMessageBox>
#include <QAbstractButton>
#include <QGridLayout>
#include <QSpacerItem>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kMinBoxWidth = 320;
// Room in the title bar beside the caption: icon, buttons and margins.
constexpr int kTitleBarExtras = 200;

QMessageBox::Icon iconFor(unsigned type)
{
    switch (type & MsgBox::MB_ICONMASK) {
    case MsgBox::MB_ICONERROR:
        return QMessageBox::Critical;
    case MsgBox::MB_ICONQUESTION:
        return QMessageBox::Question;
    case MsgBox::MB_ICONWARNING:
        return QMessageBox::Warning;
    case MsgBox::MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int QtMessageSink::show(const std::string& text, const std::string& caption, unsigned type)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return MsgBox::IDOK;
    }

    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    box.setIcon(iconFor(type));

    // What closing the box without a button (Escape, the close button) means.
    int closedAnswer = MsgBox::IDOK;
    // The second button as the default: Enter keeps what a Yes would replace.
    const bool second = (type & MsgBox::MB_DEFMASK) == MsgBox::MB_DEFBUTTON2;
    switch (type & MsgBox::MB_TYPEMASK) {
    case MsgBox::MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(second ? QMessageBox::Cancel : QMessageBox::Ok);
        closedAnswer = MsgBox::IDCANCEL;
        break;
    case MsgBox::MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(second ? QMessageBox::No : QMessageBox::Yes);
        closedAnswer = MsgBox::IDNO;
        break;
    case MsgBox::MB_YESNOCANCEL:
        // Closed without a button, nothing is decided: as Cancel.
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(second ? QMessageBox::No : QMessageBox::Yes);
        closedAnswer = MsgBox::IDCANCEL;
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }

    if (g_UiLanguage != 1) {
        const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
            {QMessageBox::Ok, "确定"},
            {QMessageBox::Cancel, "取消"},
            {QMessageBox::Yes, "是(&Y)"},
            {QMessageBox::No, "否(&N)"},
        };
        for (const auto& [button, label] : texts) {
            if (QAbstractButton* b = box.button(button))
                b->setText(QString::fromUtf8(label));
        }
    }

    // A box is as wide as its text; the window manager's title bar also
    // holds its buttons, so a short text would leave the caption cut to "…".
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int width = std::max(kMinBoxWidth, box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarExtras);
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return MsgBox::IDOK;
    case QMessageBox::Cancel:
        return MsgBox::IDCANCEL;
    case QMessageBox::Yes:
        return MsgBox::IDYES;
    case QMessageBox::No:
        return MsgBox::IDNO;
    default:
        return closedAnswer;
    }
}
