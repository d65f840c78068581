// ui_log.h: the windows' messages, in the category wirangga.ui: silent on a healthy machine.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(uiLog)
