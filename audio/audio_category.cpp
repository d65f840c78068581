// audio_category.cpp: the one definition of the category wirangga.audio, quiet below warnings.
#include "audio_category.h"

Q_LOGGING_CATEGORY(audioLog, "wirangga.audio", QtWarningMsg)
