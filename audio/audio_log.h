// audio_log.h: the audio's messages, in the category wirangga.audio: a warning for each fault a player can mend, the sound libraries' own chatter at debug level.
#pragma once

#include <string>

#include "audio_category.h"

// Routes FluidSynth's log, ALSA's error handler and SDL's log into the
// category at debug level, so that a healthy machine prints nothing and
// QT_LOGGING_RULES="wirangga.*.debug=true" shows all they say.
void RouteSoundLibraryMessages();

// A warning a player can act on, printed once per process for each `key`
// however often the fault recurs ("no device", "no SoundFont", a tune's
// path). True when this call printed it.
bool WarnOnce(const std::string& key, const std::string& message);
