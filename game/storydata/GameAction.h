// GameAction: one step of a scene script, read from one row of the scene's CSV file.
//
// Columns: 0 step number, 1 speaker, 2 text, 3 kind, 4 passage condition, 6 and 7 silhouette
// codes, 8 music, 9 sound effect, 11 picture, 13 and 14 choice captions, 15 and 16 choice
// scenes, 17 dictionary term; columns 5, 10 and 12 are not read. A missing cell reads as empty
// text or 0. The silhouette fields hold picture frame names, already converted from the codes.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/counted.h"
#include "game/storydata/ActionId.h"

class CsvParser;

class GameAction : public engine::Counted {
  public:
    // A new record: every number 0, every text empty; autoreleased.
    static GameAction* create();
    bool init() { return true; }

    // Fills every field from row `row` of `parser`; with no parser, resets every field.
    void parseDataFromCSV(const CsvParser* parser, int row);

    // Picture frame of a silhouette code ("1" to "10", compared as whole texts), else empty.
    static std::string getSilhouetteImage(std::string_view code);

    virtual ActionId getActionId() const { return actionId_; }
    virtual void setActionId(ActionId value) { actionId_ = value; }
    virtual int getSceneId() const { return sceneId_; }
    virtual void setSceneId(int value) { sceneId_ = value; }
    virtual int getConditionId() const { return conditionId_; }
    virtual void setConditionId(int value) { conditionId_ = value; }
    virtual std::string getCSVName() const { return csvName_; }
    virtual void setCSVName(std::string value) { csvName_ = std::move(value); }
    virtual std::string getText() const { return text_; }
    virtual void setText(std::string value) { text_ = std::move(value); }
    virtual std::string getImageId() const { return imageId_; }
    virtual void setImageId(std::string value) { imageId_ = std::move(value); }
    virtual std::string getDictionaryWord() const { return dictionaryWord_; }
    virtual void setDictionaryWord(std::string value) { dictionaryWord_ = std::move(value); }
    virtual std::string getSilhouetteOne() const { return silhouetteOne_; }
    virtual void setSilhouetteOne(std::string value) { silhouetteOne_ = std::move(value); }
    virtual std::string getSilhouetteTwo() const { return silhouetteTwo_; }
    virtual void setSilhouetteTwo(std::string value) { silhouetteTwo_ = std::move(value); }
    virtual std::string getBGMName() const { return BGMName_; }
    virtual void setBGMName(std::string value) { BGMName_ = std::move(value); }
    virtual std::string getSEName() const { return SEName_; }
    virtual void setSEName(std::string value) { SEName_ = std::move(value); }
    virtual std::string getChoiceOne() const { return choiceOne_; }
    virtual void setChoiceOne(std::string value) { choiceOne_ = std::move(value); }
    virtual std::string getChoiceTwo() const { return choiceTwo_; }
    virtual void setChoiceTwo(std::string value) { choiceTwo_ = std::move(value); }
    virtual std::string getFileOne() const { return fileOne_; }
    virtual void setFileOne(std::string value) { fileOne_ = std::move(value); }
    virtual std::string getFileTwo() const { return fileTwo_; }
    virtual void setFileTwo(std::string value) { fileTwo_ = std::move(value); }

  private:
    ActionId actionId_ = ActionId::NoAction;
    int sceneId_ = 0;
    int conditionId_ = 0;
    std::string csvName_;
    std::string text_;
    std::string imageId_;
    std::string dictionaryWord_;
    std::string silhouetteOne_;
    std::string silhouetteTwo_;
    std::string BGMName_;
    std::string SEName_;
    std::string choiceOne_;
    std::string choiceTwo_;
    std::string fileOne_;
    std::string fileTwo_;
};
