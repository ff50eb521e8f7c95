#pragma once
// Turning by at most so many degrees at a time: how every aircraft, helicopter and
// missile of the game comes round toward where it wants to point.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kes {

// `from` turned toward `to` by at most maxDegrees along the shorter arc; `to` itself once
// it is within reach, `from` for no turn (maxDegrees <= 0).
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

// The unit direction `from` turned toward the unit direction `to` the same way, about the
// axis square to both; exactly opposite directions turn about axisIfOpposite.
glm::vec3 turnToward(glm::vec3 from, glm::vec3 to, float maxDegrees, glm::vec3 axisIfOpposite);

}  // namespace kes
