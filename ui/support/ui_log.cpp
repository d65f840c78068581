// ui_log.cpp: the category wirangga.ui, warnings and worse shown by default.
#include "ui_log.h"

Q_LOGGING_CATEGORY(uiLog, "wirangga.ui", QtWarningMsg)
