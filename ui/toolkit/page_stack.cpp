#include "ui/toolkit/page_stack.h"

#include "ui/toolkit/control.h"

namespace toolkit {

PageStack::PageStack(int pageCount, std::function<void(Control&)> apply)
    : pages_(pageCount), helpContexts_(pageCount, 0), apply_(std::move(apply)) {}

void PageStack::Add(int page, Control& control) {
    control.stack = this;
    control.page = page;
    pages_.at(page).controls.push_back(&control);
    apply_(control);
}

void PageStack::AddStack(int page, PageStack& child) {
    pages_.at(page).stacks.push_back(&child);
    child.SetShowing(PageShowing(page));
}

void PageStack::SetActivePage(int page) {
    active_ = page;
    ApplyAll();
    if (onPageChanged) onPageChanged();
}

void PageStack::SetShowing(bool showing) {
    showing_ = showing;
    ApplyAll();
}

void PageStack::ApplyAll() {
    // Hide the pages going away before showing the new one, so that no two
    // pages' controls are on screen together even for a moment.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < PageCount(); ++i) {
            bool show = PageShowing(i);
            if (show != (pass == 1)) continue;
            for (Control* c : pages_[i].controls) apply_(*c);
            for (PageStack* s : pages_[i].stacks) s->SetShowing(show);
        }
    }
}

}  // namespace toolkit
