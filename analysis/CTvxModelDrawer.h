// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CStaticLoadSim.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

class CTvxModel;
class FrameState;
class CWaveSeries;
class QPaintDevice;
class QPainter;

// Draws the signal-matching model: the wave pairs of the analysis view and
// the result pages, the load-settlement curves of the simulated static load
// test and the resistance distribution along the pile. Each picture replaces
// the last one (GetResult); a caller that wants to keep one copies it.
//
// The drawer works on the per-file state's model and owns only the picture
// and the static load test.
class CTvxModelDrawer {
public:
    explicit CTvxModelDrawer(CTvxModel& model);
    ~CTvxModelDrawer();
    CTvxModelDrawer(const CTvxModelDrawer&) = delete;
    CTvxModelDrawer& operator=(const CTvxModelDrawer&) = delete;

    CTvxModel& Model() { return m_Model; }
    const CTvxModel& Model() const { return m_Model; }

    // The device the pictures are meant for: fonts are sized for its
    // resolution. nullptr: the screen's default.
    void SetTargetDC(const QPaintDevice* device) { m_pTarget = device; }
    // The state whose function mode lets the wave plotter draw its axes;
    // nullptr asks the application's main frame.
    void SetFrame(const FrameState* frame) { m_pFrame = frame; }
    const FrameState* Frame() const { return m_pFrame; }

    // The title the wave pair pictures carry in their legend row from now
    // on (a result page's panel caption); empty for none.
    void SetPairTitle(const QString& title) { m_strPairTitle = title; }

    // The six wave pairs; resultPage selects the result-page scaling, font
    // and dashed second curve.
    const QImage* DrawMeasuredFZv(QRect rc, bool resultPage);
    const QImage* DrawMeasuredUpDown(QRect rc, bool resultPage);
    const QImage* DrawForceMatch(QRect rc, bool resultPage);
    const QImage* DrawZvMatch(QRect rc, bool resultPage);
    const QImage* DrawUpWaveMatch(QRect rc, bool resultPage);
    const QImage* DrawDownWaveMatch(QRect rc, bool resultPage);
    const QImage* DrawWavePair(QRect rc, const CWaveSeries* a, const QString& nameA, const CWaveSeries* b,
                               const QString& nameB, bool resultPage);
    // The wave pair drawn onto target within rc, as the pictures above are:
    // legends above the curves, the time rows and their names below them.
    // Returns the curves' area in target's coordinates.
    QRect PaintWavePair(QPainter& target, QRect rc, const CWaveSeries* a, const QString& nameA, const CWaveSeries* b,
                        const QString& nameB, bool resultPage) const;
    // The curves' area of the last wave pair picture, in its pixels.
    const QRect& CurvesArea() const { return m_CurvesArea; }
    // Runs the static load test and draws its top and toe curves.
    const QImage* DrawLoadSettlement(QRect rc);
    // Shaft resistance per segment above, the pile force at Ru below.
    const QImage* DrawResistanceDistribution(QRect rc);

    // The static load test sized from 1.5 x the toe quake.
    void RunStaticLoadTest();
    const CStaticLoadSim* GetStaticLoadSim() const { return &m_staticLoad; }
    const QImage& GetResult() const { return m_bmpResult; }

    // r(k) = R x C x dL of every segment (kN).
    std::vector<float> ShaftResistances() const;
    // The pile force at the N + 1 points of the distribution: the total
    // resistance at the top, less each segment's share in turn; the last
    // value is what the toe carries.
    static std::vector<float> PileForceValues(const std::vector<float>& shaft, float total);

    // "Verdana" of the given tenths of a point, sized for the target device.
    QFont VerdanaTenths(int tenths) const;

private:
    int FontTenths(int h, int cap) const;

    CTvxModel& m_Model;
    QImage m_bmpResult;
    QRect m_CurvesArea;
    QString m_strPairTitle;
    const QPaintDevice* m_pTarget = nullptr;
    const FrameState* m_pFrame = nullptr;
    CStaticLoadSim m_staticLoad;
};
