// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PileSetDlg.h"

#include "AppSettings.h"
#include "ForceUnit.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "PileParamCheck.h"
#include "SideInfoCommit.h"
#include "TypedNumber.h"
#include "SideInfoFields.h"
#include "SidePageField.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

using SidePageField::UiText;

namespace {

// These are indexes into m_Fields after the three dimension fields. PileSetCheck addresses fields
// 0 to 2 directly by its field numbers, so those stay a, b and c.
constexpr int kArea = 3;
constexpr int kPerimeter = 4;
constexpr int kDropHeight = 5;
constexpr int kHammerWeight = 6;
constexpr int kBelled = 7;

// A drawing of the section shape beside the fields.
class ShapePicture : public QWidget {
public:
    explicit ShapePicture(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("ShapePicture"));
        // The 16 px inset leaves a 100 px box, so r is 50 px and the hole is a fixed 40 px across,
        // whatever c is.
        setFixedSize(132, 132);
    }
    void SetShape(int code)
    {
        m_nShape = code;
        update();
    }

protected:
    // Shape 4 and any unknown code draw a dashed box with "?" and return early, so they get no
    // hole.
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QPen(QColor(40, 40, 40), 2));
        painter.setBrush(QColor(170, 170, 170));
        const QRectF box = QRectF(rect()).adjusted(16, 16, -16, -16);
        const QPointF centre = box.center();
        const double r = box.width() / 2.0;
        const QRectF hole(centre.x() - r / 2.5, centre.y() - r / 2.5, r / 1.25, r / 1.25);
        QPainterPath path;
        switch (m_nShape) {
        case 0:
        case 1:
            path.addEllipse(box);
            break;
        case 2:
        case 3:
            path.addRect(box);
            break;
        case 5:
        case 6:
        case 7: {
            const int n = m_nShape == 5 ? 3 : m_nShape == 6 ? 6 : 8;
            QPolygonF polygon;
            for (int k = 0; k < n; ++k) {
                // Each polygon starts half a step past straight up, so an edge rather than a
                // corner lies flat across the top. For a triangle, the corners sit at -30°, 90°
                // and 210°, which points the apex down on screen.
                const double angle = -std::numbers::pi / 2.0 + std::numbers::pi / n + 2.0 * std::numbers::pi * k / n;
                polygon << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
            }
            path.addPolygon(polygon);
            path.closeSubpath();
            break;
        }
        case 8: {
            // The flanges and the web are one sixth of the box thick, about 16.7 px.
            const double t = box.width() / 6.0;
            path.addRect(QRectF(box.left(), box.top(), box.width(), t));
            path.addRect(QRectF(box.left(), box.bottom() - t, box.width(), t));
            path.addRect(QRectF(centre.x() - t / 2.0, box.top() + t, t, box.height() - 2.0 * t));
            // Winding fill keeps any overlap of the three rectangles filled, where the default
            // odd-even rule would leave it empty.
            path.setFillRule(Qt::WindingFill);
            break;
        }
        default:
            painter.setPen(QPen(QColor(40, 40, 40), 2, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            painter.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
            return;
        }
        // The H pile is excluded because it is the one code of 5 or more that has no round hole;
        // the solid circle and the plain square get none either.
        const bool hollow = m_nShape == 0 || m_nShape == 3 || m_nShape >= 5;
        if (hollow && m_nShape != 8)
            path.addEllipse(hole);
        painter.drawPath(path);
    }

private:
    // This draws a square until SetShape is first called.
    int m_nShape = 2;
};

QString Fixed(float value, int decimals)
{
    return QString::fromStdString(FormatFixed(static_cast<double>(value), decimals));
}

} // namespace

PileSetDlg::PileSetDlg(FrameState& state, QWidget* parent) : QDialog(parent), m_State(state)
{
    setObjectName(QStringLiteral("PileSetDlg"));
    setWindowTitle(UiText("Parameter Setting", "参数设置"));
    auto* grid = new QGridLayout(this);

    m_pShape = new QComboBox(this);
    m_pShape->setObjectName(QStringLiteral("PileShape"));
    for (int row = 0; row < kPileShapeCount; ++row)
        m_pShape->addItem(QString::fromStdString(PileShapeName(row)));
    grid->addWidget(m_pShape, 0, 0, 1, 2);

    for (std::size_t i = 0; i < m_Fields.size(); ++i) {
        m_Fields[i] = new QLineEdit(this);
        m_Fields[i]->setObjectName(QStringLiteral("PileSetField%1").arg(i));
        m_Fields[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The belled information is free text, so it reads from the left, unlike the numbers.
    m_Fields[kBelled]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The hammer weight takes any keys, as every box does: OK reads the
    // whole text or refuses it naming what was typed. A filter of the keys
    // dropped a comma unseen and "22,5" became 225 kN.

    int row = 1;
    for (std::size_t i = 0; i < m_DimLabels.size(); ++i, ++row) {
        m_DimLabels[i] = new QLabel(this);
        grid->addWidget(m_DimLabels[i], row, 0);
        grid->addWidget(m_Fields[i], row, 1);
    }
    grid->addWidget(new QLabel(UiText("CSA(m²)", "截面积(m²)"), this), row, 0);
    grid->addWidget(m_Fields[kArea], row++, 1);
    grid->addWidget(new QLabel(UiText("Circumference(m)", "周长(m)"), this), row, 0);
    grid->addWidget(m_Fields[kPerimeter], row++, 1);
    m_pCalculate = new QPushButton(UiText("Calculate", "计算"), this);
    m_pCalculate->setObjectName(QStringLiteral("Calculate"));
    // Without this, Calculate could become the dialog's default button, and Enter in a field would
    // press it instead of OK.
    m_pCalculate->setAutoDefault(false);
    grid->addWidget(m_pCalculate, row++, 1);

    auto* picture = new ShapePicture(this);
    m_pPicture = picture;
    // The picture spans column 2 from row 0 down to the Calculate row.
    grid->addWidget(picture, 0, 2, row, 1, Qt::AlignCenter);

    grid->addWidget(new QLabel(UiText("Drop Height(m)", "落高(m)"), this), row, 0);
    grid->addWidget(m_Fields[kDropHeight], row++, 1);
    m_pHammerLabel = new QLabel(this);
    grid->addWidget(m_pHammerLabel, row, 0);
    grid->addWidget(m_Fields[kHammerWeight], row++, 1);
    grid->addWidget(new QLabel(UiText("Belled Information", "扩底信息"), this), row, 0);
    grid->addWidget(m_Fields[kBelled], row++, 1, 1, 2);
    m_pModel = new QComboBox(this);
    m_pModel->setObjectName(QStringLiteral("InstrumentModel"));
    grid->addWidget(new QLabel(UiText("Instrument Model", "仪器型号"), this), row, 0);
    grid->addWidget(m_pModel, row++, 1, 1, 2);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(UiText("OK", "确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(UiText("Cancel", "取消"), QDialogButtonBox::RejectRole);
    grid->addWidget(buttons, row, 0, 1, 3);
    grid->setColumnMinimumWidth(1, 120);

    // Filled from the state.
    const TestParamBlock& p = state.GetTestParams();
    const int code = p.sectionShape;
    m_pShape->setCurrentIndex(PileSetCheck::ShapeToRow(code));
    // An H pile keeps its thickness in the fourth stored dimension, and every other shape keeps c
    // in the third. accept writes them back the same way.
    m_Section.dims = {p.sectionDims[0], p.sectionDims[1], code == 8 ? p.sectionDims[3] : p.sectionDims[2]};
    m_Section.area = p.area;
    m_Section.perimeter = p.perimeter;
    // The texts must be shown before ApplyShape, which reads them back from the fields.
    ShowTexts(PileSetCheck::Format(m_Section));
    m_Fields[kDropHeight]->setText(Fixed(p.dropHeight, 2));
    m_Fields[kHammerWeight]->setText(Fixed(ToDisplayForce(p.hammerWeight), 2));
    m_Fields[kBelled]->setText(QString::fromStdString(state.GetBelledInfo()));
    int modelRow = -1;
    const std::string& recorded = state.GetTestInfo().m_strInstrumentModel;
    // The recorded model must match a listed name exactly to be selected.
    for (std::size_t i = 0; i < g_InstrumentModels.size(); ++i) {
        m_pModel->addItem(QString::fromStdString(g_InstrumentModels[i]));
        if (g_InstrumentModels[i] == recorded)
            modelRow = static_cast<int>(i);
    }
    // A model the list does not name is the record's own: offered as it
    // is, so that OK does not put another in its place.
    if (modelRow < 0 && !recorded.empty()) {
        m_pModel->addItem(QString::fromStdString(recorded));
        modelRow = m_pModel->count() - 1;
    }
    // With no recorded model, the first listed model is chosen.
    m_pModel->setCurrentIndex(std::max(modelRow, 0));
    // This uses the recorded code as it is: an unknown code shows the "other" row, and
    // PileSetCheck treats it as other.
    ApplyShape(code);
    // The label's "kN" is replaced by the display unit text, because the field is typed in that
    // unit.
    m_pHammerLabel->setText(UiText("Hammer Weight(kN)", "锤重(kN)").replace(QStringLiteral("kN"), GetForceUnitText()));

    // The signals are connected only after filling, so setting the shape and texts above neither
    // recalculates nor warns when the dialog opens.
    connect(m_pShape, &QComboBox::currentIndexChanged, this, &PileSetDlg::OnShapeChanged);
    connect(m_pCalculate, &QPushButton::clicked, this, &PileSetDlg::OnCalculate);
    connect(buttons, &QDialogButtonBox::accepted, this, &PileSetDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PileSetDlg::reject);
}

int PileSetDlg::CurrentShape() const
{
    return PileSetCheck::RowToShape(m_pShape->currentIndex());
}

void PileSetDlg::ShowTexts(const PileSetCheck::Texts& texts)
{
    for (std::size_t i = 0; i < 3; ++i)
        m_Fields[i]->setText(QString::fromStdString(texts.dims[i]));
    m_Fields[kArea]->setText(QString::fromStdString(texts.area));
    m_Fields[kPerimeter]->setText(QString::fromStdString(texts.perimeter));
}

PileSetCheck::Texts PileSetDlg::ReadTexts() const
{
    PileSetCheck::Texts texts;
    for (std::size_t i = 0; i < 3; ++i)
        texts.dims[i] = m_Fields[i]->text().toStdString();
    texts.area = m_Fields[kArea]->text().toStdString();
    texts.perimeter = m_Fields[kPerimeter]->text().toStdString();
    return texts;
}

void PileSetDlg::ApplyShape(int code)
{
    PileSetCheck::Texts texts = ReadTexts();
    PileSetCheck::ApplyShape(code, m_Section, texts);
    ShowTexts(texts);
    // The disabled fields still hold texts, which Compute reads as numbers.
    for (int field = 0; field < 3; ++field) {
        const auto i = static_cast<std::size_t>(field);
        m_Fields[i]->setEnabled(PileSetCheck::UsesField(code, field));
        m_DimLabels[i]->setText(QString::fromStdString(PileSetCheck::FieldLabel(code, field)));
    }
    static_cast<ShapePicture*>(m_pPicture)->SetShape(code);
    const bool typed = code == 4;
    // Only code 4 lets the engineer type the area and perimeter; for other shapes, Compute writes
    // them.
    m_Fields[kArea]->setReadOnly(!typed);
    m_Fields[kPerimeter]->setReadOnly(!typed);
}

// The clicked signal ignores the result, which accept uses. The texts are shown even on failure,
// so a field Compute put back appears at once.
bool PileSetDlg::OnCalculate()
{
    PileSetCheck::Texts texts = ReadTexts();
    const bool ok = PileSetCheck::Compute(CurrentShape(), m_Section, texts);
    ShowTexts(texts);
    return ok;
}

// ApplyShape runs first so that fields the new shape starts using get their fallback values before
// calculating. A failing calculation warns as soon as the shape changes.
void PileSetDlg::OnShapeChanged()
{
    ApplyShape(CurrentShape());
    OnCalculate();
}

void PileSetDlg::accept()
{
    const int code = CurrentShape();
    // Compute runs again here, so edits made since the last Calculate are checked before anything
    // is stored.
    if (!OnCalculate() || !PileSetCheck::CheckStoredRange(code, m_Section))
        return;
    // The drop height and hammer weight are numbers within their ranges:
    // anything else is refused with its field's name and range, the field
    // shows the stored value again and the dialog stays open.
    const TestParamBlock& stored = m_State.GetTestParams();
    // The hammer weight is typed in the display force unit and held in kN.
    const auto number = [](QLineEdit* field, const char* english, const char* chinese, PileParam param,
                           float (*toHeld)(float), float (*toShown)(float), float kept) -> std::optional<float> {
        const std::string text = field->text().toStdString();
        const std::string name = UiText(english, chinese).toStdString();
        const PileParamRange range = PileParamCheck::Range(param);
        const std::optional<float> typed = TypedNumber::Read(text);
        const float value = typed.value_or(0.0f);
        if (!typed)
            ShowNotANumber(text, name);
        else if (!range.Holds(toHeld(value)))
            ShowOutOfRange(text, name, toShown(range.low), toShown(range.high));
        else
            return value;
        field->setText(Fixed(kept, 2));
        return std::nullopt;
    };
    // The drop height is typed and held in m, so no conversion is needed.
    const auto same = [](float v) { return v; };
    const std::optional<float> drop = number(m_Fields[kDropHeight], "Drop Height(m)", "落高(m)", PileParam::DropHeight,
                                             same, same, stored.dropHeight);
    if (!drop)
        return;
    const std::optional<float> hammer =
        number(m_Fields[kHammerWeight], "Hammer Weight", "锤重", PileParam::HammerWeight, &FromDisplayForce,
               &ToDisplayForce, ToDisplayForce(stored.hammerWeight));
    if (!hammer)
        return;

    // This snapshot is taken before any change, so NoteEdit can compare the record before and
    // after the dialog.
    const FrameState::EditedValues before = m_State.GetEditedValues();
    TestParamBlock p = m_State.GetTestParams();
    p.sectionShape = code;
    p.sectionDims[0] = m_Section.dims[0];
    p.sectionDims[1] = m_Section.dims[1];
    // The H pile writes its thickness into the fourth slot and zeroes the third; other shapes do
    // the reverse, matching how the constructor reads them.
    p.sectionDims[2] = code == 8 ? 0.0f : m_Section.dims[2];
    p.sectionDims[3] = code == 8 ? m_Section.dims[2] : 0.0f;
    p.area = m_Section.area;
    p.perimeter = m_Section.perimeter;
    p.dropHeight = *drop;
    p.hammerWeight = FromDisplayForce(*hammer);
    // For example, a 2 m drop of a 50 kN hammer gives 100, in kN·m.
    p.ratedEnergy = p.dropHeight * p.hammerWeight;
    m_State.ApplyTestParams(p);
    CTestInfo info = m_State.GetTestInfo();
    info.m_strInstrumentModel = m_pModel->currentText().toStdString();
    m_State.SetTestInfo(info);
    m_State.NoteEdit(before);
    m_State.SetBelledInfo(m_Fields[kBelled]->text().toStdString());
    m_State.RefreshAfterLoad();
    m_State.RefreshSideInfo();
    // The dialog closes only after the state is written and refreshed. Every earlier return leaves
    // it open.
    QDialog::accept();
}
