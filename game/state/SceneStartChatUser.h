// SceneStartChatUser: the chat user each scene began with, so that going back in the story to a
// step before the scene's first change of chat user can give that user back (the scripts alone
// cannot say it: the user a scene begins with is whatever the chapters read before it left).
//
//   scene_start_chat_user_<scene>  int  the current chat user when the scene's first step came
#pragma once

#include <optional>
#include <string>

namespace scene_start_chat_user {

inline constexpr const char* kKeyPrefix = "scene_start_chat_user_";

// Keeps the current chat user as the one `scene` begins with (call it as the scene's first step
// comes, inside the commit of that step).
void record(const std::string& scene);
// The chat user `scene` began with; nothing when it was never recorded.
std::optional<int> of(const std::string& scene);

}  // namespace scene_start_chat_user
