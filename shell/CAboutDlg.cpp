// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CAboutDlg.h"

#include "AppSettings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    // Only language 1 gets the English texts; any other value gets the Chinese ones.
    const bool english = g_UiLanguage == 1;
    setWindowTitle(english ? QStringLiteral("About") : QStringLiteral("关于"));

    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(48, 48));

    auto* title = new QLabel(english ? QStringLiteral("QTV-DERVO") : QStringLiteral("QTV高应变CASE分析软件"), this);
    auto* version = new QLabel(QString::fromLatin1(kVersionText), this);
    auto* maker = new QLabel(english ? QStringLiteral("Velmaris Technology") : QStringLiteral("维岚科技"), this);

    m_pLink = new QLabel(this);
    m_pLink->setObjectName(QStringLiteral("webLink"));
    const QString address = QString::fromLatin1(kWebAddress);
    // The address is used as both the link target and its text, HTML-escaped so characters such as
    // & cannot break the markup.
    m_pLink->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
    m_pLink->setTextFormat(Qt::RichText);
    m_pLink->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Opening the site is left to the desktop; whether it succeeds is not
    // reported.
    m_pLink->setOpenExternalLinks(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The OK button is relabelled only for Chinese; English keeps the button box's own text.
    if (!english)
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    // Accepting closes the dialog through QDialog::accept.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    // The icon spans the four text rows in column 0. The texts sit in column 1, and the buttons
    // run across both columns beneath them.
    layout->addWidget(icon, 0, 0, 4, 1, Qt::AlignTop);
    layout->addWidget(title, 0, 1);
    layout->addWidget(version, 1, 1);
    layout->addWidget(maker, 2, 1);
    layout->addWidget(m_pLink, 3, 1);
    layout->addWidget(buttons, 4, 0, 1, 2);
}
