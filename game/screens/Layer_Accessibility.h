// Layer_Accessibility: the accessibility and comfort page, opened from the settings screen (as
// its child) through its "アクセシビリティ" button. Each row is one option with a button per
// choice, the chosen one lit as the vibration buttons are; a tap stores the choice at once and
// announces "name_event_change_access_options", so a story underneath takes it up:
//   読み進め: 未読もスキップ (skip goes on through unseen steps), オート速度 (auto reading's pace),
//             選択肢をすぐ表示 (a choice's buttons without the waits before they come),
//             ログを詳しく (the log as one history of the chapter's story and phone),
//             読み上げ (self-voicing, which V also turns over while the page is open);
//   表示:     文字の大きさ (100, 125, 150 % for the story's text box, veils and backlog, with a
//             sample line drawn at the chosen size), 窓の濃さ (the text box's opacity, 0 to
//             100 %), 動きを減らす (reduced motion), 高コントラスト (the veil's text on a solid
//             black halo);
//   その他:   操作ガイド (the controls guide, Layer_ControlsGuide, shown again), セーブ・ロード
//             (the save page, Layer_SaveSlots).
// The back button returns to the settings. The page draws with the settings screen's sheet,
// which stays loaded while the settings are open beneath it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event_bus.h"
#include "game/base/Layer_Base.h"
#include "game/state/AccessOptions.h"

namespace engine {
class ImageButton;
class Label;
}  // namespace engine

class Layer_Accessibility : public Layer_Base {
  public:
    static constexpr const char* kEventChangeOptions = access_options::kEventChangeOptions;
    static constexpr const char* kTitle = "アクセシビリティ";
    static constexpr const char* kSampleText = "時計塔の鐘が、十年ぶりに鳴った。";
    static constexpr const char* kGuideCaption = "操作ガイド";
    static constexpr const char* kSavePageCaption = "セーブ・ロード";
    static constexpr int kTagHighlight = 101;
    static constexpr int kTagCaption = 102;
    static constexpr int kZLines = 3;
    static constexpr int kZControls = 5;

    static Layer_Accessibility* create();
    ~Layer_Accessibility() override;

    void constructLayout() override;
    void onStageExit() override;
    void onClickBackMenu(engine::Node* sender);

    std::string typeName() const override { return "Layer_Accessibility"; }

    // The buttons of the row titled `title`, in their order (empty for an unknown title).
    std::vector<engine::ImageButton*> optionButtons(const std::string& title) const;
    engine::Label* sampleLabel() const { return sample_; }
    // その他: the button that shows the controls guide again.
    engine::ImageButton* guideButton() const { return guideButton_; }
    // その他: the button that opens the save page.
    engine::ImageButton* savePageButton() const { return savePageButton_; }

  private:
    struct Row {
        std::string title;
        std::vector<engine::ImageButton*> buttons;
        std::function<size_t()> chosen;  // the index of the stored choice
    };
    float addSection(const char* title, float top);
    float addRow(const char* title, const std::vector<std::string>& captions,
                 std::function<size_t()> chosen, std::function<void(size_t)> choose, float top);
    float addSample(float top);
    engine::ImageButton* addActionButton(const char* text, float top, std::function<void()> action);
    void showChoices();
    void refreshSample();

    std::vector<Row> rows_;
    engine::EventBus::ListenerId selfVoicingListener_ = 0;
    engine::Label* sample_ = nullptr;
    engine::ImageButton* guideButton_ = nullptr;
    engine::ImageButton* savePageButton_ = nullptr;
    float sampleTop_ = 0;
};
