// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QString>

#include <limits>

class QLineEdit;

// What the two model pages share: one field's label and range, its display
// and the check of what was typed into it.
struct ModelField {
    QString label;
    float min = -std::numeric_limits<float>::max();
    float max = std::numeric_limits<float>::max();
};

// Shows a model value with up to six significant digits.
void ShowModelValue(QLineEdit* edit, float value);
// Reads the edit; true with value set when it holds a number in range,
// otherwise shows the refusal naming the field and the kept value.
bool ReadModelValue(const QLineEdit* edit, const ModelField& field, float oldValue, float& value);
// The same for a text typed elsewhere (a grid cell).
bool ReadModelText(const QString& text, const ModelField& field, float oldValue, float& value);
