// SelfVoicing: reads the story aloud for players who turn it on (the store key
// "access_self_voicing", off unless set; V on the desktop). Each new text is said as the player
// sees it, with the player's name put in: the speaker, then the text; a choice's question, then its
// two options (and on the desktop the one Up or Down highlights); a chapter's title card; the web
// search's query; the timeline's posts, each by its author; the passcode lock's title, each key
// typed and what it answers. A new text replaces the one being said. While it is off nothing is
// said; turning it on or off is said.
#pragma once

#include <string>
#include <vector>

namespace self_voicing {

inline constexpr const char* kLanguage = "ja";
inline constexpr const char* kOnAnnouncement = "読み上げ オン";
inline constexpr const char* kOffAnnouncement = "読み上げ オフ";
// Added to the desktop's toast when it is on but nothing on this machine can speak.
inline constexpr const char* kNoVoiceNote = "（音声を出せません）";

bool isOn();
// Stores the setting, says the change (also when turning it off) and tells the screens
// (access_options::kEventSelfVoicingChanged); turning it off silences what was being said.
void setOn(bool on);
// Turns it over; returns the new setting.
bool toggle();
// What the change says.
std::string announcement(bool on);
// What the desktop's toast shows after the change: the announcement, and when it is on but no
// voice speaks (no daemon, no espeak-ng voice, no sound device) a note saying so.
std::string changeNotice(bool on);

// A line of the story: the speaker (when named), then the text.
void sayLine(const std::string& speaker, const std::string& text);
// A choice: the question (when there is one), then the first and the second option.
void sayChoice(const std::string& question, const std::string& first, const std::string& second);
// A few words of a screen (a key typed, a lock's message).
void sayWords(const std::string& words);
// Texts said one after the other (a timeline's authors and posts), replacing what was said.
void sayAll(const std::vector<std::string>& parts);

}  // namespace self_voicing
