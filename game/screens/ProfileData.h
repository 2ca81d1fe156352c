// ProfileData: one character of the profile screen, one data row of "profile.csv": the name
// (column 0; exactly "ヒカル" shows the player's name), the portrait's sprite frame (1), the
// subtitle under the name (2), a paragraph after the description (3, may be empty), the
// description (4) and the colour of the name's first letter (5 to 7, red, green, blue).
#pragma once

#include <string>

#include "engine/core/node.h"

class CsvParser;

class ProfileData : public engine::Node {
  public:
    static constexpr const char* kFile = "profile.csv";

    static ProfileData* create();
    bool init() { return engine::Node::init(); }

    // Fills every field from the row; without a parser every text is empty and the colour white.
    // A colour cell is read as a leading decimal number and held to 0..255, so a cell that does
    // not fit a channel gives its nearest end.
    void parseDataFromCSV(CsvParser* parser, int row);

    virtual std::string getProfileName() const { return profileName_; }
    virtual void setProfileName(const std::string& v) { profileName_ = v; }
    virtual std::string getProfileAvatar() const { return profileAvatar_; }
    virtual void setProfileAvatar(const std::string& v) { profileAvatar_ = v; }
    virtual std::string getProfileHobby() const { return profileHobby_; }
    virtual void setProfileHobby(const std::string& v) { profileHobby_ = v; }
    virtual std::string getProfileBiography() const { return profileBiography_; }
    virtual void setProfileBiography(const std::string& v) { profileBiography_ = v; }
    virtual std::string getProfileDescription() const { return profileDescription_; }
    virtual void setProfileDescription(const std::string& v) { profileDescription_ = v; }
    virtual int getNameColorRed() const { return nameColorRed_; }
    virtual void setNameColorRed(int v) { nameColorRed_ = v; }
    virtual int getNameColorGreen() const { return nameColorGreen_; }
    virtual void setNameColorGreen(int v) { nameColorGreen_ = v; }
    virtual int getNameColorBlue() const { return nameColorBlue_; }
    virtual void setNameColorBlue(int v) { nameColorBlue_ = v; }

    std::string typeName() const override { return "ProfileData"; }

  private:
    std::string profileName_;
    std::string profileAvatar_;
    std::string profileHobby_;
    std::string profileBiography_;
    std::string profileDescription_;
    int nameColorRed_ = 255;
    int nameColorGreen_ = 255;
    int nameColorBlue_ = 255;
};
