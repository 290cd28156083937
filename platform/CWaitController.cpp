// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CWaitController.h"

#include "BusyWindow.h"
#include "CWaitView.h"

namespace {

// The single instance, created on first use by Instance() and deleted by Destroy(); it is null
// between the two.
CWaitController* s_pInstance = nullptr;

QWidget* makeWaitView(const QString& secondText, const QString& ownerTitle)
{
    auto* view = new CWaitView(secondText, ownerTitle);
    view->show();
    return view;
}

CWaitController::WindowFactory& windowFactory()
{
    // The default lives in a function-local static, so it exists on first use and SetWindowFactory
    // can overwrite it in place.
    static CWaitController::WindowFactory factory = &makeWaitView;
    return factory;
}

} // namespace

CWaitController& CWaitController::Instance()
{
    if (s_pInstance == nullptr)
        s_pInstance = new CWaitController;
    return *s_pInstance;
}

void CWaitController::Destroy()
{
    if (s_pInstance == nullptr)
        return;
    // A running window is closed before its controller is deleted.
    if (s_pInstance->IsRunning())
        s_pInstance->Stop();
    delete s_pInstance;
    s_pInstance = nullptr;
}

void CWaitController::SetTexts(const QString& first, const QString& second)
{
    // The first text is stored as the second text and the second as the owner title; Start passes
    // them to the factory in that order.
    m_strSecondText = first;
    m_strOwnerTitle = second;
}

bool CWaitController::Start()
{
    // Another Start while running makes no second window and returns true.
    if (m_bRunning)
        return true;
    m_pWindow = windowFactory()(m_strSecondText, m_strOwnerTitle);
    // The QPointer reads null when the factory returned null.
    m_bRunning = !m_pWindow.isNull();
    HoldMessagesWhileBusy(m_pWindow);
    return m_bRunning;
}

void CWaitController::Stop()
{
    // The texts are cleared even when nothing runs, so a Start without a new SetTexts passes two
    // empty texts and the view covers the work area.
    m_strSecondText.clear();
    m_strOwnerTitle.clear();
    if (!m_bRunning)
        return;
    CloseBusyWindow(m_pWindow);
    m_pWindow.clear();
    m_bRunning = false;
}

CWaitController::WindowFactory CWaitController::SetWindowFactory(WindowFactory factory)
{
    WindowFactory previous = std::move(windowFactory());
    // An empty function brings back makeWaitView, so Start never calls an empty factory.
    windowFactory() = factory ? std::move(factory) : WindowFactory(&makeWaitView);
    return previous;
}
