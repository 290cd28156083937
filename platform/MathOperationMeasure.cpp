// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The text-measuring operations of MathOperation: they need the screen's
// fonts, so they live beside the GUI toolkit rather than in the core.
#include "MathOperation.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>

namespace {

bool haveScreen()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Normal weight, a serif face preferred when the named one is missing.
QFont measuringFont(int pixelHeight, const std::string& face)
{
    QFont font(QString::fromStdString(face));
    if (pixelHeight > 0)
        font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::Serif);
    return font;
}

} // namespace

int MathOperation::MeasureTextWidth(const std::string& text, float height, const std::string& face)
{
    const QString s = QString::fromStdString(text);
    if (!haveScreen())
        return static_cast<int>(static_cast<float>(s.size()) * height * 2.0f + 0.5f);
    const QFontMetrics metrics(measuringFont(static_cast<int>(height + 0.5f), face));
    return metrics.horizontalAdvance(s);
}

int MathOperation::GetFontHeight(int height, const std::string& face)
{
    if (!haveScreen())
        return 2 * height;
    return QFontMetrics(measuringFont(height, face)).height();
}

std::string MathOperation::SpacesForWidth(float height, const std::string& face, float width)
{
    std::string spaces;
    if (IsEqual(width, 0.0f, 1e-4f) || !haveScreen())
        return spaces;
    int lastWidth = 0;
    for (;;) {
        const std::string longer = spaces + ' ';
        const int w = MeasureTextWidth(longer, height, face);
        if (!IsLessOrEqual(static_cast<float>(w), width, 1e-4f))
            break;
        // A font whose blank has no width would never end the run.
        if (w <= lastWidth)
            break;
        spaces = longer;
        lastWidth = w;
    }
    return spaces;
}
