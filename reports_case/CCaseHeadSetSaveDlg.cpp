// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseHeadSetSaveDlg.h"

#include "AppSettings.h"
#include "CCaseHeadSetData.h"
#include "MessageSink.h"
#include "ProgramUtils.h"

namespace {

// Any g_UiLanguage other than 1 gets the Chinese text; both literals are decoded as UTF-8.
QString Text(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

} // namespace

CCaseHeadSetSaveDlg::CCaseHeadSetSaveDlg(QWidget* parent)
    : LineEntryDlg(parent, Text("Input to save the custom header name", "输入要保存的自定义表头名称"),
                   Text("Model Name", "模式名称"), 220)
{
}

// An empty name is refused with its own message before NameProblem checks for separators, ".." and
// control characters; returning false is what keeps the dialog open on OK.
bool CCaseHeadSetSaveDlg::Accepts(const QString& name)
{
    if (name.isEmpty()) {
        ShowMessage(g_UiLanguage == 1 ? "Mode is NULL" : "模式名称不应为空", "Error",
                    MsgBox::MB_OK | MsgBox::MB_ICONERROR);
        return false;
    }
    if (const auto problem = CCaseHeadSetData::NameProblem(name.toStdString())) {
        ShowMessage(*problem, "Error", MsgBox::MB_OK | MsgBox::MB_ICONERROR);
        return false;
    }
    return true;
}
