// audio_category.h: the audio's logging category, wirangga.audio, on both sides of the sound module.
#pragma once

#include <QLoggingCategory>

// Built into the program's side and into the module alike (they share no
// code at run time), from the one definition in audio_category.cpp.
Q_DECLARE_LOGGING_CATEGORY(audioLog)
