// Which screen loads which sheet, and the pictures each screen asks for by a fixed name.
#include "tools/check/screen_frames.h"

#include <algorithm>
#include <cstdio>

#include "game/state/ChapterOffers.h"

namespace check {
namespace {

// Formats one number into a file name: "novel_story_%04d.plist" with 7 gives
// novel_story_0007.plist. The format must take exactly one int. The buffer holds 63 characters and
// the closing null, and snprintf cuts off what goes beyond that.
std::string numbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// Takes the first set by value, so the additions go into a copy and the caller's set stays as it
// was.
SheetSet join(SheetSet a, const SheetSet& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// The chapter buttons of the archive's pages: the main story's chapters after the opening (ten
// places), each side story's (seven places at most).
std::vector<std::string> archiveButtons(const PackSettings& settings) {
    std::vector<std::string> buttons;
    // The opening is chapters[0] and gets no button, so one is taken off the count: 8 chapters
    // give buttons 1 to 7, and 11 or more give 1 to 10. checkArchivePlaces reports the chapters
    // beyond the same limits of 10 and 7, so the numbers here and there must change together.
    const size_t main = std::min<size_t>(10, settings.main.chapters.size() - 1);
    for (size_t n = 1; n <= main; ++n)
        buttons.push_back(chapter_offers::chapterPicture(settings.main.buttonStem, int(n)));
    // A side story has no opening to leave out, so its buttons start with its first chapter: 9
    // chapters give buttons 1 to 7.
    for (const StoryStrand& side : settings.sideStories) {
        for (size_t n = 1; n <= std::min<size_t>(7, side.chapters.size()); ++n)
            buttons.push_back(chapter_offers::chapterPicture(side.buttonStem, int(n)));
    }
    return buttons;
}

// The chapter buttons the end-of-chapter screen can offer: every main chapter after the opening,
// the side chapters main chapters open, and every side chapter after a side story's first.
std::vector<std::string> offeredButtons(const PackSettings& settings) {
    // A set, because a side chapter that a main chapter opens can also come up in the last loop;
    // its picture is then listed once. The result comes out sorted by name.
    std::set<std::string> buttons;
    for (size_t n = 1; n < settings.main.chapters.size(); ++n)
        buttons.insert(chapter_offers::chapterPicture(settings.main.buttonStem, int(n)));
    // Only the main chapter's id is handed on; the picture comes from the offer itself. An offer
    // without a picture adds nothing.
    for (const auto& [main, side] : settings.opens) {
        const auto offer = chapter_offers::sideChapterOpenedBy(main, settings);
        if (!offer.picture.empty()) buttons.insert(offer.picture);
    }
    for (const StoryStrand& side : settings.sideStories) {
        // Starts at 2 because a side story's first chapter gets in only through the openings
        // above: a story of three chapters adds buttons 2 and 3 here.
        for (size_t n = 2; n <= side.chapters.size(); ++n)
            buttons.insert(chapter_offers::chapterPicture(side.buttonStem, int(n)));
    }
    return {buttons.begin(), buttons.end()};
}

}  // namespace

// Besides listing what a pack must have, this decides which sheet names the settings may give a
// pack file for, through isFixedFileName. A sheet added to one of the screens' sets below has to
// be added here too.
std::vector<std::string> allSheetFiles() {
    std::vector<std::string> files = {"novel_common_0001.plist", "novel_common_0002.plist",
                                      "novel_top_0001.plist"};
    for (int i = 1; i <= 20; ++i) files.push_back(numbered("novel_story_%04d.plist", i));
    for (int i = 1; i <= 4; ++i) files.push_back(numbered("novel_fake_%04d.plist", i));
    for (const char* f : {"novel_gif_0001.plist", "novel_archive_0001.plist",
                          "novel_setting_0001.plist", "novel_profile_0001.plist"}) {
        files.push_back(f);
    }
    return files;
}

SheetSet commonSheets() {
    return {"novel_common_0001.plist", "novel_common_0002.plist"};
}
SheetSet titleSheets() {
    return join(commonSheets(), {"novel_top_0001.plist"});
}
// The ranges 1 to 20 and 1 to 4 repeat those of allSheetFiles and must stay equal to them. This
// makes 26 sheets, or 27 with the animation sheet. A picture that lies only in the animation sheet
// counts as missing when `prologue` is false.
SheetSet storySheets(bool prologue) {
    SheetSet sheets = commonSheets();
    for (int i = 1; i <= 20; ++i) sheets.insert(numbered("novel_story_%04d.plist", i));
    for (int i = 1; i <= 4; ++i) sheets.insert(numbered("novel_fake_%04d.plist", i));
    if (prologue) sheets.insert("novel_gif_0001.plist");
    return sheets;
}
SheetSet settingSheets() {
    return join(commonSheets(), {"novel_setting_0001.plist"});
}
SheetSet profileSheets() {
    return join(commonSheets(), {"novel_profile_0001.plist"});
}
SheetSet archiveSheets() {
    return join(commonSheets(), {"novel_archive_0001.plist"});
}
// Passes false so that the screen's pictures have to be found without the animation sheet, which
// chapters other than the prologue do not load.
SheetSet endOfChapterSheets() {
    return storySheets(false);
}

std::vector<FixedFrame> fixedFrames(const PackSettings& settings) {
    std::vector<FixedFrame> frames;
    // Makes one entry for each name, each with its own copy of the openers and the user. The names
    // arrive by value so that they can be moved into the entries.
    auto add = [&](std::vector<std::string> names, std::vector<SheetSet> openers,
                   const std::string& user) {
        for (std::string& name : names) frames.push_back({std::move(name), openers, user});
    };
    // The set without the animation sheet: a picture the story screens name must be there in every
    // chapter, not just in the prologue.
    SheetSet story = storySheets(false);
    add({"bg_common.png", "img_iphonexframe_top.png", "img_iphonexframe_bottom.png",
         "img_iphonexframe_left.png", "img_iphonexframe_right.png"},
        {commonSheets()}, "phone frame");
    add({"img_caution.png", "bg_top.png", "btn_top_profiel.png", "btn_top_archives.png",
         "btn_top_start.png", "btn_top_start_s.png", "btn_top_continue.png"},
        {titleSheets()}, "title screen");
    add({"bg_textbox.png", "icon_textbox.png", "bg_scrollview_text.png", "bg_btn_pause.png",
         "bg_btn_log.png", "icon_sub_stop.png", "icon_sub_log.png", "img_info_dictionary.png",
         "btn_select.png", "bg_pushtext.png"},
        {story}, "story player");
    // Silhouettes are checked where a step names one.
    std::vector<std::string> home = {"bg_home.png", "img_app_tell.png", "img_app_mail.png",
                                     "img_app_config.png", "img_app_web.png"};
    // The upper bound is included: fifteen icons, img_app_0.png to img_app_14.png.
    for (int i = 0; i <= 14; ++i) home.push_back(numbered("img_app_%d.png", i));
    add(home, {story}, "home screen");
    add({"bg_line.png", "icon_line_back.png", "avatar_unknown_line.png", "bg_message_chat_me.9.png",
         "bg_message_chat_friend.9.png"},
        {story}, "chat");
    add({"icon_ins_back.png", "avatar_unknown.png", "icon_tw_reply.png", "icon_tw_retweet.png",
         "icon_tw_fav.png", "icon_tw_vector.png"},
        {story}, "timeline");
    add({"img_webheader.png", "bg_webform.png", "img_weblogo.png", "btn_google_search_pressed.png"},
        {story}, "web search");
    std::vector<std::string> lock = {"bg_passcord.png", "img_pass_dot_blank.png",
                                     "img_pass_dot_white.png"};
    // Each digit has two pictures, the key at rest and the key pushed, so the loop adds twenty
    // names.
    for (int i = 0; i <= 9; ++i) {
        lock.push_back(numbered("btn_num_%d.png", i));
        lock.push_back(numbered("btn_num_%d_push.png", i));
    }
    add(lock, {story}, "passcode lock");
    // The dictionary opens over the title screen and over the story.
    add({"btn_popupclose.png", "btn_pagenext.png", "btn_pageprev.png", "bg_worddictionary.png"},
        {titleSheets(), story}, "dictionary");
    // Popups and the pause menu: over the settings, the archive and the story.
    add({"bg_popup_large.png", "btn_yellow_small.png", "btn_blue_small.png", "btn_gray_small.png"},
        {settingSheets(), archiveSheets(), story}, "popups");
    add({"bg_editbox.png"}, {settingSheets()}, "name change");
    add({"btn_back.png", "icon_header_config.png", "icon_sound.png", "icon_sound_mute.png",
         "icon_speed_slow.png", "icon_speed_fast.png", "img_gaugepoint.png", "btn_a.png",
         "btn_b.9.png"},
        {settingSheets()}, "settings");
    // btn_back.png and the page buttons are listed again for each screen that uses them, because
    // each screen loads other sheets and the picture must be found under every one of them.
    add({"btn_back.png", "icon_header_profile.png", "btn_pagenext.png", "btn_pageprev.png"},
        {profileSheets()}, "profiles");
    add({"btn_back.png", "icon_header_archives.png", "btn_pagenext.png", "btn_pageprev.png",
         "bg_title.png", "bg_front.png"},
        {archiveSheets()}, "archive");
    // Kept apart from the fixed archive pictures because these names depend on the pack's
    // settings.
    add(archiveButtons(settings), {archiveSheets()}, "archive");
    std::vector<std::string> ending = {"btn_home.png", "img_continue.png", "btn_blue.png",
                                       "icon_link_tw.png"};
    // offeredButtons returns a fresh vector that lives until the loop ends, so its strings can be
    // moved out instead of copied.
    for (std::string& picture : offeredButtons(settings)) ending.push_back(std::move(picture));
    add(ending, {endOfChapterSheets()}, "end-of-chapter screen");
    return frames;
}

// The names carry their folder, and isFixedFileName compares them whole: a settings row must write
// "fonts/" as well.
std::vector<std::string> fixedFonts() {
    return {"fonts/NotoSerifJP-Black.otf", "fonts/NotoSerifJP-Light.otf", "fonts/fakeappW3.ttc",
            "fonts/fakeappW6.ttc"};
}

// Entries with a name alone take `music` = false from the struct's default and are played as
// effects rather than as the music stream.
std::vector<FixedSound> fixedSounds() {
    return {{"bgm_maoudamashii_cyber34.mp3", true},
            {"end_story.mp3", true},
            {"button58.mp3"},
            {"cursor1__1_.mp3"},
            {"send_message.mp3"}};
}

}  // namespace check
