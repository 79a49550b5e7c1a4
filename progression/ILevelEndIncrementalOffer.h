#pragma once
// The level-end upgrade offer as the upgrade manager sees it: whether it has
// buttons to show. The offer's panel implements it and hands itself to the
// upgrade manager when the UI starts, so progression never reaches into ui/.
class ILevelEndIncrementalOffer {
 public:
  virtual ~ILevelEndIncrementalOffer() = default;
  virtual bool CanButtonsShow() const = 0;
};
