// Components and controls as such: ownership and fixed bounds, the same on every front end.
#include <algorithm>
#include <vector>

#include "platform/controls.h"

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_ != nullptr) owner_->owned_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_ != nullptr) {
    auto& list = owner_->owned_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

void TComponent::DestroyComponents() {
  // Newest first; each one leaves the list as it goes.
  while (!owned_.empty()) {
    TComponent* last = owned_.back();
    owned_.pop_back();
    last->owner_ = nullptr;
    delete last;
  }
}

void TComponent::AbandonComponents() {
  static auto* kept = new std::vector<TComponent*>;  // never freed: the process is ending
  for (TComponent* c : owned_) c->owner_ = nullptr;
  kept->insert(kept->end(), owned_.begin(), owned_.end());
  owned_.clear();
}

TControl::TControl(const TControlSite& site, int left, int top, int width, int height)
    : TComponent(site.owner), left_(left), top_(top), width_(width), height_(height) {}
