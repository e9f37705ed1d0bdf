// The engagement subsystem's operations: rating, sharing, the policy link.
#include "app/registration.hpp"
#include "app/engagement/rating.hpp"
#include "app/engagement/share.hpp"

namespace app {

// Connects the names of the rating, sharing and policy handlers to their member functions. The
// scene and state functions add nothing to their registries.
void register_engagement_scenes(engine::SceneRegistry& /*scenes*/) {}

void register_engagement_operations(engine::OperationRegistry& ops) {
  // Rat also calls startRate itself, from the timer set in on_create; this name is a second way to
  // open the panel.
  ops.add("Rat.startRate", &Rat::startRate);
  ops.add("CloseRat.CloseRate", &CloseRat::CloseRate);
  ops.add("CloseRat.Open", &CloseRat::Open);
  // CloseRat and CloseRatImage have methods of the same names, so the class prefix is what keeps
  // their entries apart.
  ops.add("CloseRatImage.CloseRate", &CloseRatImage::CloseRate);
  ops.add("CloseRatImage.Open", &CloseRatImage::Open);
  ops.add("Stars.Close1", &Stars::Close1);
  ops.add("Stars.Close2", &Stars::Close2);
  ops.add("Stars.Close3", &Stars::Close3);
  ops.add("Stars.Market1", &Stars::Market1);
  ops.add("Stars.Market2", &Stars::Market2);
  ops.add("starsactive.Close11", &starsactive::Close11);
  ops.add("starsactive.Close22", &starsactive::Close22);
  ops.add("starsactive.Close33", &starsactive::Close33);
  ops.add("starsactive.Market11", &starsactive::Market11);
  ops.add("starsactive.Market22", &starsactive::Market22);
  ops.add("Share.OnShareClicked", &Share::OnShareClicked);
  ops.add("OpenPolicy.Click", &OpenPolicy::Click);
}

void register_engagement_state(engine::ProcessState& /*state*/) {}

}  // namespace app
