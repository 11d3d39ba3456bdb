#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using engine::EulerDegrees;
using engine::vec3;

void ExpectNear(const vec3& a, const vec3& b, float tolerance = 1e-4f) {
  EXPECT_LT(glm::distance(a, b), tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                            << b.x << ", " << b.y << ", " << b.z << ")";
}

using TransformTest = test::EngineTest;

TEST_F(TransformTest, ChildFollowsParentAndReparentingKeepsTheWorldPlace) {
  auto& parent = Create("parent");
  auto& child = Create("child", &parent.transform());
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetRotation(EulerDegrees({0, 90, 0}));
  parent.transform().SetLocalScale({2, 2, 2});
  child.transform().SetLocalPosition({0, 0, 1});
  // Parent's forward is +x after a 90 degree yaw; one local unit is two world units.
  ExpectNear(child.transform().position(), {12, 0, 0});

  auto& other = Create("other");
  other.transform().SetPosition({0, 5, 0});
  child.transform().SetParent(&other.transform());
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(child.transform().localPosition(), {12, -5, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});

  child.transform().SetParent(&parent.transform(), false);
  ExpectNear(child.transform().localPosition(), {12, -5, 0});
}

TEST_F(TransformTest, RotationsFollowTheGameFrame) {
  auto& plane = Create("plane");
  auto& t = plane.transform();
  // About up, forward turns towards right; about right, forward turns towards down; about forward,
  // right turns towards up.
  t.Rotate({0, 90, 0});
  ExpectNear(t.forward(), {1, 0, 0});
  t.SetRotation(EulerDegrees({90, 0, 0}));
  ExpectNear(t.forward(), {0, -1, 0});
  t.SetRotation(EulerDegrees({0, 0, 90}));
  ExpectNear(t.right(), {0, 1, 0});

  // Own axes: pitch after yaw pitches about the turned right axis.
  t.SetRotation(EulerDegrees({0, 90, 0}));
  t.Rotate({90, 0, 0}, engine::Space::Self);
  ExpectNear(t.forward(), {0, -1, 0});
  ExpectNear(t.right(), {0, 0, -1});

  const vec3 angles{30, 45, 10};
  t.SetEulerAngles(angles);
  ExpectNear(t.eulerAngles(), angles, 1e-3f);
}

TEST_F(TransformTest, LookAtPointsForwardWithUpNearWorldUp) {
  auto& eye = Create("eye");
  eye.transform().SetPosition({0, 0, 0});
  eye.transform().LookAt({0, 10, 10});
  ExpectNear(eye.transform().forward(), glm::normalize(vec3(0, 1, 1)));
  ExpectNear(eye.transform().right(), {1, 0, 0});
  EXPECT_GT(eye.transform().up().y, 0.0f);

  eye.transform().LookAt({0, 100, 0});  // straight up: no NaNs
  ExpectNear(eye.transform().forward(), {0, 1, 0});
  EXPECT_FALSE(std::isnan(eye.transform().right().x));

  // World/local conversions round-trip.
  const vec3 p{3, -2, 7};
  ExpectNear(eye.transform().InverseTransformPoint(eye.transform().TransformPoint(p)), p);
}

}  // namespace
