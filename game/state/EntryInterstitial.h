// EntryInterstitial: the full-screen ad due when the story player next opens. The tap that leads
// into the story claims it: the stored flag (set by an earlier chapter's end and kept over a
// restart) and any ad due for the chapter being started are taken into memory and the flag is
// cleared, inside that tap's own commit, so the flag is on disk before the story shows and an
// ad is shown at most once per setting. The story player takes the claim when it is built and
// shows the ad then, writing nothing itself.
#pragma once

namespace entry_interstitial {

// Claims the due ad for the story player about to be built; `dueNow` adds one for the chapter
// being started. Writes only when the stored flag was set (call it inside the tap's batch).
void claim(bool dueNow = false);
// Whether a claimed ad waits for the next story player.
bool isClaimed();
// The story player's side: whether an ad was claimed for it; the claim is used up.
bool take();

}  // namespace entry_interstitial
