#include "platform/interface_description.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "platform/json_reader.h"
#include "platform/ui.h"

namespace platform {
namespace {

class Reader {
 public:
  explicit Reader(std::string fileName) : fileName_(std::move(fileName)) {}

  [[noreturn]] void fail(int line, const std::string& message) const {
    std::string where = "interface description " + fileName_;
    if (line > 0) where += ": line " + std::to_string(line);
    throw InterfaceError(where + ": " + message);
  }

  const JsonValue* member(const JsonValue& node, const char* key, JsonValue::Kind kind, const std::string& what,
                          const char* kindName) const {
    const JsonValue* value = node.find(key);
    if (value != nullptr && value->kind != kind)
      fail(value->line, what + ": \"" + key + "\" must be " + kindName + ", not " + jsonKindName(value->kind));
    return value;
  }

  std::string requireString(const JsonValue& node, const char* key, const std::string& what) const {
    const JsonValue* value = member(node, key, JsonValue::Kind::text, what, "a text");
    if (value == nullptr) fail(node.line, what + ": \"" + key + "\" is missing");
    return value->text;
  }

  std::string optionalString(const JsonValue& node, const char* key, const std::string& what) const {
    const JsonValue* value = member(node, key, JsonValue::Kind::text, what, "a text");
    return value == nullptr ? std::string() : value->text;
  }

  std::int64_t optionalInteger(const JsonValue& node, const char* key, const std::string& what) const {
    const JsonValue* value = member(node, key, JsonValue::Kind::integer, what, "an integer");
    return value == nullptr ? 0 : value->integer;
  }

  bool optionalBoolean(const JsonValue& node, const char* key, const std::string& what) const {
    const JsonValue* value = member(node, key, JsonValue::Kind::boolean, what, "true or false");
    return value != nullptr && value->boolean;
  }

  void onlyKeys(const JsonValue& node, const std::set<std::string>& keys, const std::string& what) const {
    for (const auto& [key, value] : node.members)
      if (keys.count(key) == 0) fail(value.line, what + ": unknown property \"" + key + "\"");
  }

 private:
  std::string fileName_;
};

std::pair<std::string, std::string> splitReference(const std::string& reference) {
  const auto dot = reference.find('.');
  if (dot == std::string::npos) return {reference, {}};
  return {reference.substr(0, dot), reference.substr(dot + 1)};
}

const std::set<std::string> kDocumentKeys = {"applicationDelegate", "controllers", "objects"};
const std::set<std::string> kControllerKeys = {"name", "class"};
const std::set<std::string> kObjectKeys = {"name", "class", "parent", "title", "text", "placeholder", "tag",
                                           "state", "hidden", "secure", "represented", "submenu", "outlets", "action",
                                           "delegate"};

std::string quote(const std::string& name) { return "\"" + name + "\""; }

// One object as read, with what the connecting steps need besides its spec.
struct DescribedObject {
  ObjectSpec spec;
  const JsonValue* node;
  std::string action;    // "Controller.selector:" or empty
  std::string delegate;  // a controller's name or empty
  std::string heldBy;    // the MenuItem whose submenu this Menu is, if any
  struct Outlet {
    std::shared_ptr<Controller> controller;
    std::string name;
    std::string reference;  // "Controller.outlet"
    int line;
  };
  std::vector<Outlet> outlets;  // the outlets it fills
};

class Loader {
 public:
  Loader(const std::string& fileName, const ControllerClasses& classes, Application& application,
         InterfaceBuilder& builder)
      : reader_(fileName), classes_(classes), application_(application), builder_(builder) {}

  LoadedInterface load(const std::string& text) {
    JsonValue document;
    try {
      document = readJson(text);
    } catch (const JsonError& error) {
      reader_.fail(error.line(), std::string("not valid JSON: ") + error.what());
    }
    if (!document.isObject()) reader_.fail(document.line, "the document must be an object");
    reader_.onlyKeys(document, kDocumentKeys, "the document");
    const JsonValue* controllers = reader_.member(document, "controllers", JsonValue::Kind::list, "the document", "a list");
    const JsonValue* objects = reader_.member(document, "objects", JsonValue::Kind::list, "the document", "a list");
    if (controllers == nullptr) reader_.fail(document.line, "the document: \"controllers\" is missing");
    if (objects == nullptr) reader_.fail(document.line, "the document: \"objects\" is missing");

    readControllers(*controllers);
    const auto applicationDelegate = findApplicationDelegate(document);
    readObjects(*objects);
    checkEveryOutletFilled();
    checkRequirements();
    // Everything that can be checked without building is checked; now build.
    build();
    connect();
    loaded_.applicationDelegate = applicationDelegate;
    return std::move(loaded_);
  }

 private:
  void readControllers(const JsonValue& list) {
    for (const auto& node : list.items) {
      if (!node.isObject()) reader_.fail(node.line, "every controller must be an object");
      const std::string name = reader_.requireString(node, "name", "a controller");
      const std::string what = "controller " + quote(name);
      reader_.onlyKeys(node, kControllerKeys, what);
      const std::string className = reader_.requireString(node, "class", what);
      if (controllers_.count(name) != 0) reader_.fail(node.line, what + " is named twice");
      auto factory = classes_.find(className);
      if (factory == classes_.end()) reader_.fail(node.line, what + ": unknown class " + quote(className));
      auto controller = factory->second(application_);
      controllers_[name] = controller;
      controllerLines_[name] = node.line;
      loaded_.controllers.push_back(controller);
    }
  }

  void readObjects(const JsonValue& list) {
    const auto& classNames = interfaceClassNames();
    for (const auto& node : list.items) {
      if (!node.isObject()) reader_.fail(node.line, "every object must be a JSON object");
      DescribedObject described;
      ObjectSpec& spec = described.spec;
      spec.name = reader_.requireString(node, "name", "an object");
      spec.line = node.line;
      const std::string what = "object " + quote(spec.name);
      reader_.onlyKeys(node, kObjectKeys, what);
      spec.className = reader_.requireString(node, "class", what);
      if (std::find(classNames.begin(), classNames.end(), spec.className) == classNames.end())
        reader_.fail(spec.line, what + ": unknown class " + quote(spec.className));
      if (index_.count(spec.name) != 0 || controllers_.count(spec.name) != 0)
        reader_.fail(spec.line, what + " is named twice (first on line " + std::to_string(lineOfName(spec.name)) + ")");
      spec.parent = reader_.optionalString(node, "parent", what);
      if (!spec.parent.empty() && index_.count(spec.parent) == 0)
        reader_.fail(spec.line, what + ": its parent " + quote(spec.parent) + " is not described before it");
      spec.title = reader_.optionalString(node, "title", what);
      spec.text = reader_.optionalString(node, "text", what);
      spec.placeholder = reader_.optionalString(node, "placeholder", what);
      spec.tag = reader_.optionalInteger(node, "tag", what);
      spec.state = reader_.optionalInteger(node, "state", what);
      spec.hidden = reader_.optionalBoolean(node, "hidden", what);
      spec.secure = reader_.optionalBoolean(node, "secure", what);
      if (node.find("secure") != nullptr && spec.className != "TextField")
        reader_.fail(spec.line, what + ": only a TextField can be secure");
      if (node.find("represented") != nullptr) spec.representedObject = reader_.optionalString(node, "represented", what);
      spec.submenu = reader_.optionalString(node, "submenu", what);
      if (!spec.submenu.empty()) checkSubmenu(spec, what);
      described.node = &node;
      if (const JsonValue* outlets = reader_.member(node, "outlets", JsonValue::Kind::list, what, "a list"))
        for (const auto& entry : outlets->items) described.outlets.push_back(readOutlet(spec, what, entry));
      described.action = reader_.optionalString(node, "action", what);
      if (!described.action.empty()) checkAction(spec, what, described.action);
      described.delegate = reader_.optionalString(node, "delegate", what);
      if (!described.delegate.empty() && controllers_.count(described.delegate) == 0)
        reader_.fail(spec.line, what + ": unknown delegate " + quote(described.delegate));
      if (!spec.submenu.empty()) objects_[index_.at(spec.submenu)].heldBy = spec.name;
      index_[spec.name] = objects_.size();
      objects_.push_back(std::move(described));
    }
  }

  int lineOfName(const std::string& name) const {
    auto controller = controllerLines_.find(name);
    if (controller != controllerLines_.end()) return controller->second;
    return objects_[index_.at(name)].spec.line;
  }

  // A menu is the submenu of at most one item, and never of an item inside
  // itself: a menu that holds itself cannot be shown and is never freed.
  void checkSubmenu(const ObjectSpec& spec, const std::string& what) const {
    auto found = index_.find(spec.submenu);
    if (spec.className != "MenuItem" || found == index_.end() || objects_[found->second].spec.className != "Menu")
      reader_.fail(spec.line, what + ": a submenu must be a Menu described before the MenuItem holding it");
    const DescribedObject& submenu = objects_[found->second];
    if (!submenu.heldBy.empty())
      reader_.fail(spec.line, what + ": the menu " + quote(spec.submenu) + " is already the submenu of " +
                                  quote(submenu.heldBy));
    // Walk outwards from the item: its menu, the item holding that menu, its menu, …
    // Each menu has at most one holder, so the walk ends.
    std::string at = spec.parent;
    while (!at.empty()) {
      if (at == spec.submenu)
        reader_.fail(spec.line, what + ": the menu " + quote(spec.submenu) + " would hold itself as its own submenu");
      const DescribedObject& holder = objects_[index_.at(at)];
      at = holder.spec.className == "Menu" && !holder.heldBy.empty() ? holder.heldBy : holder.spec.parent;
    }
  }

  void build() {
    for (const auto& described : objects_) {
      const ObjectSpec& spec = described.spec;
      std::shared_ptr<Object> parent = spec.parent.empty() ? nullptr : loaded_.objects.at(spec.parent);
      auto object = builder_.makeObject(spec, parent);
      if (!object) reader_.fail(spec.line, "object " + quote(spec.name) + " cannot be placed in " + quote(spec.parent));
      loaded_.objects[spec.name] = object;
    }
  }

  void connect() {
    for (const auto& described : objects_) {
      const ObjectSpec& spec = described.spec;
      const std::string what = "object " + quote(spec.name);
      auto object = loaded_.objects.at(spec.name);
      if (!spec.submenu.empty()) {
        auto item = std::dynamic_pointer_cast<MenuItem>(object);
        auto submenu = std::dynamic_pointer_cast<Menu>(loaded_.objects.at(spec.submenu));
        if (!item || !submenu) reader_.fail(spec.line, what + ": the backend made no menu item with a submenu here");
        item->setSubmenu(submenu);
      }
      for (const auto& outlet : described.outlets) {
        // Names, kinds and fill counts were checked before building; the object's type is checked here.
        if (outlet.controller->connectOutlet(outlet.name, object, spec.className) != Controller::ConnectResult::connected)
          reader_.fail(outlet.line, what + ": a " + spec.className + " cannot fill the outlet " + outlet.reference);
      }
      if (!described.action.empty()) connectAction(spec, what, object, described.action);
      if (!described.delegate.empty()) {
        auto window = std::dynamic_pointer_cast<Window>(object);
        if (!window) reader_.fail(spec.line, what + ": only a window has a delegate");
        window->setDelegate(controllers_.at(described.delegate).get());
      }
    }
  }

  DescribedObject::Outlet readOutlet(const ObjectSpec& spec, const std::string& what, const JsonValue& entry) {
    if (!entry.isText()) reader_.fail(entry.line, what + ": every outlet must be a text");
    const auto [controllerName, outletName] = splitReference(entry.text);
    auto controller = controllers_.find(controllerName);
    if (controller == controllers_.end())
      reader_.fail(entry.line, what + ": outlet of unknown controller " + quote(controllerName));
    if (!controller->second->hasOutlet(outletName))
      reader_.fail(entry.line, what + ": " + controllerName + " has no outlet " + quote(outletName));
    const std::string outlet = controllerName + "." + outletName;
    if (!controller->second->acceptsClass(outletName, spec.className))
      reader_.fail(entry.line, what + ": a " + spec.className + " cannot fill the outlet " + outlet + ", which wants " +
                                   controller->second->wantedClasses(outletName));
    const auto [first, isNew] = fillers_.emplace(outlet, spec.name);
    if (!isNew)
      reader_.fail(entry.line, what + ": the outlet " + outlet + " is already filled by " + quote(first->second) +
                                   " (line " + std::to_string(lineOfName(first->second)) + ")");
    return {controller->second, outletName, outlet, entry.line};
  }

  void checkAction(const ObjectSpec& spec, const std::string& what, const std::string& action) const {
    const auto [controllerName, selector] = splitReference(action);
    auto controller = controllers_.find(controllerName);
    if (controller == controllers_.end())
      reader_.fail(spec.line, what + ": action of unknown controller " + quote(controllerName));
    if (!controller->second->respondsTo(selector))
      reader_.fail(spec.line, what + ": " + controllerName + " has no action " + quote(selector));
  }

  void connectAction(const ObjectSpec& spec, const std::string& what, const std::shared_ptr<Object>& object,
                     const std::string& action) {
    const auto [controllerName, selector] = splitReference(action);
    auto controller = controllers_.find(controllerName);
    if (auto control = std::dynamic_pointer_cast<Control>(object)) {
      control->setTarget(controller->second.get());
      control->setAction(selector);
    } else if (auto item = std::dynamic_pointer_cast<MenuItem>(object)) {
      item->setTarget(controller->second.get());
      item->setAction(selector);
    } else {
      reader_.fail(spec.line, what + ": a " + spec.className + " sends no action");
    }
  }

  void checkEveryOutletFilled() const {
    for (const auto& [name, controller] : controllers_) {
      std::vector<std::string> missing;
      for (const auto& outlet : controller->outletNames())
        if (fillers_.count(name + "." + outlet) == 0) missing.push_back(outlet);
      if (missing.empty()) continue;
      std::string list;
      for (const auto& outlet : missing) list += (list.empty() ? "" : ", ") + outlet;
      reader_.fail(controllerLines_.at(name), "controller " + quote(name) + ": outlets left unconnected: " + list);
    }
  }

  // What each controller's code relies on beyond its outlets' types.
  void checkRequirements() const {
    for (const auto& [name, controller] : controllers_) {
      for (const auto& requirement : controller->requirements()) {
        const DescribedObject& object = filler(name, requirement.outlet);
        const std::string what = "object " + quote(object.spec.name);
        const std::string because = " (" + name + " relies on it)";
        switch (requirement.kind) {
          case Controller::Requirement::Kind::inside: {
            const DescribedObject& holder = filler(name, requirement.other);
            if (!liesIn(object, holder.spec.name))
              reader_.fail(object.spec.line, what + " must lie in " + quote(holder.spec.name) + because);
            break;
          }
          case Controller::Requirement::Kind::sendsAction: {
            const std::string wanted = name + "." + requirement.other;
            if (object.action != wanted)
              reader_.fail(object.spec.line, what + " must send " + wanted + ", not " +
                                                 (object.action.empty() ? std::string("nothing") : object.action) +
                                                 because);
            break;
          }
          case Controller::Requirement::Kind::delegateOf:
            if (object.delegate != name)
              reader_.fail(object.spec.line, what + " must have " + name + " as its delegate" + because);
            break;
        }
      }
    }
  }

  const DescribedObject& filler(const std::string& controller, const std::string& outlet) const {
    auto found = fillers_.find(controller + "." + outlet);
    if (found == fillers_.end())
      reader_.fail(controllerLines_.at(controller),
                   "controller " + quote(controller) + " relies on an outlet it does not have: " + outlet);
    return objects_[index_.at(found->second)];
  }

  // Through parents only: a submenu's items are not in the menu holding it.
  bool liesIn(const DescribedObject& object, const std::string& holder) const {
    for (std::string at = object.spec.parent; !at.empty(); at = objects_[index_.at(at)].spec.parent)
      if (at == holder) return true;
    return false;
  }

  // Every program needs its application delegate: without one it would never finish launching.
  std::shared_ptr<Controller> findApplicationDelegate(const JsonValue& document) const {
    const JsonValue* name =
        reader_.member(document, "applicationDelegate", JsonValue::Kind::text, "the document", "a text");
    if (name == nullptr) reader_.fail(document.line, "the document names no \"applicationDelegate\"");
    auto found = controllers_.find(name->text);
    if (found == controllers_.end()) reader_.fail(name->line, "unknown application delegate " + quote(name->text));
    return found->second;
  }

  Reader reader_;
  const ControllerClasses& classes_;
  Application& application_;
  InterfaceBuilder& builder_;

  LoadedInterface loaded_;
  std::map<std::string, std::shared_ptr<Controller>> controllers_;
  std::map<std::string, int> controllerLines_;
  std::vector<DescribedObject> objects_;               // in the description's order
  std::unordered_map<std::string, std::size_t> index_;  // name -> place in objects_
  std::unordered_map<std::string, std::string> fillers_;  // "Controller.outlet" -> object name
};

}  // namespace

const std::vector<std::string>& interfaceClassNames() {
  static const std::vector<std::string> names = {"Menu", "MenuItem", "TextField", "Label", "Button",
                                                 "CheckBox", "View", "ImageView", "Window", "Panel"};
  return names;
}

LoadedInterface loadInterfaceDescription(const std::string& fileName, const std::string& text,
                                         const ControllerClasses& classes, Application& application,
                                         InterfaceBuilder& builder) {
  return Loader(fileName, classes, application, builder).load(text);
}

}  // namespace platform
