// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QMimeData;

// Lets a window accept files dropped from a file manager: installed on the
// window, it takes drags that carry a local file and hands the first such
// file of a drop to the callback.
class FileDropFilter : public QObject {
    Q_OBJECT
public:
    using OpenFunction = std::function<void(const QString& path)>;

    // Makes the window accept drops and watches it; the filter is a child of
    // the window.
    static FileDropFilter* Install(QWidget* window, OpenFunction open);

    // The first local file among the dropped URLs; empty when none.
    static QString FirstLocalFile(const QMimeData* mime);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FileDropFilter(QWidget* window, OpenFunction open);

    OpenFunction m_open;
};
