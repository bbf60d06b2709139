#pragma once
// A page stack: pages of controls of which one page shows at a time. A page
// may hold a further stack, shown only while its page is.

#include <functional>
#include <vector>

namespace toolkit {

struct Control;

class PageStack {
public:
    // `apply` shows or hides one control by its own wish and its page.
    PageStack(int pageCount, std::function<void(Control&)> apply);

    void Add(int page, Control& control);
    void AddStack(int page, PageStack& child);

    int ActivePage() const { return active_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // Shows `page`, hides the others, then runs onPageChanged.
    void SetActivePage(int page);
    // Whether the controls of `page` are on screen now.
    bool PageShowing(int page) const { return showing_ && page == active_; }

    int HelpContext(int page) const { return helpContexts_.at(page); }
    void SetHelpContext(int page, int context) { helpContexts_.at(page) = context; }

    std::function<void()> onPageChanged;

private:
    void SetShowing(bool showing);
    void ApplyAll();

    struct Page {
        std::vector<Control*> controls;
        std::vector<PageStack*> stacks;
    };
    std::vector<Page> pages_;
    std::vector<int> helpContexts_;
    std::function<void(Control&)> apply_;
    int active_ = 0;
    bool showing_ = true;
};

}  // namespace toolkit
