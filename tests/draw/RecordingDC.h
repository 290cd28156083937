// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DeviceContext.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>

#include <vector>

// A device context on a white picture that also keeps every line and text
// it was asked for, in logical units, so tests check what a layout drew.
struct DrawnLine {
    QPoint from;
    QPoint to;
};

struct DrawnText {
    QPoint at;
    QString text;
    int align = 0;
    int fontHeight = 0;
    int fontWeight = 400;
};

class RecordingDC : public DeviceContext {
public:
    explicit RecordingDC(QPainter& painter, bool printing = false) : DeviceContext(painter, printing) {}

    void LineTo(int x, int y) override
    {
        lines.push_back({GetCurrentPosition(), QPoint(x, y)});
        DeviceContext::LineTo(x, y);
    }
    void TextOut(int x, int y, const QString& text) override
    {
        texts.push_back({QPoint(x, y), text, GetTextAlign(), GetFont().height, GetFont().weight});
        DeviceContext::TextOut(x, y, text);
    }

    const DrawnText* FindText(const QString& text) const
    {
        for (const DrawnText& t : texts) {
            if (t.text == text)
                return &t;
        }
        return nullptr;
    }
    std::vector<QString> TextsOnly() const
    {
        std::vector<QString> result;
        for (const DrawnText& t : texts)
            result.push_back(t.text);
        return result;
    }

    std::vector<DrawnLine> lines;
    std::vector<DrawnText> texts;
};

// A picture and its painter for a recording context.
struct Canvas {
    explicit Canvas(int width = 1400, int height = 800) : image(width, height, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        painter.begin(&image);
    }
    QImage image;
    QPainter painter;
};
