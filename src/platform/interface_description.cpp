/*
 * Loads a JSON interface description in stages: it parses the text, makes each listed controller
 * through its class factory, checks every object spec before any is built, builds the objects
 * parent-first through the InterfaceBuilder, then fills outlets, submenus, actions and window
 * delegates, and finally refuses any controller left with an unconnected outlet. Every problem
 * goes through Reader::fail, which throws an InterfaceError naming the file and, when it can be
 * found, the line, so loading stops at the first fault. Objects are built in document order, so a
 * parent or submenu must be described before the object that uses it.
 */
#include "platform/interface_description.h"

#include <algorithm>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/ui.h"

namespace platform {
namespace {

using nlohmann::json;

// Reader holds only a reference to the text, so the text must outlive it; loadInterfaceDescription
// keeps both within one call.
class Reader {
 public:
  Reader(std::string fileName, const std::string& text) : fileName_(std::move(fileName)), text_(text) {}

  [[noreturn]] void fail(int line, const std::string& message) const {
    std::string where = "interface description " + fileName_;
    if (line > 0) where += ": line " + std::to_string(line);
    throw InterfaceError(where + ": " + message);
  }

  // JSON values carry no position, so an object's line is found by its name.
  int lineOfName(const std::string& name) const {
    // Regex metacharacters in the name are escaped first, so a name such as "a.b" matches only
    // itself.
    const std::regex pattern("\"name\"\\s*:\\s*\"" + std::regex_replace(name, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") + "\"");
    std::smatch match;
    if (!std::regex_search(text_, match, pattern)) return 0;
    return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + match.position(0), '\n'));
  }

  std::string requireString(const json& node, const char* key, int line, const std::string& what) const {
    if (!node.contains(key) || !node[key].is_string()) fail(line, what + ": \"" + key + "\" must be a text");
    return node[key].get<std::string>();
  }

  std::string optionalString(const json& node, const char* key, int line, const std::string& what) const {
    if (!node.contains(key)) return {};
    if (!node[key].is_string()) fail(line, what + ": \"" + key + "\" must be a text");
    return node[key].get<std::string>();
  }

  std::int64_t optionalInteger(const json& node, const char* key, int line, const std::string& what) const {
    if (!node.contains(key)) return 0;
    if (!node[key].is_number_integer()) fail(line, what + ": \"" + key + "\" must be an integer");
    return node[key].get<std::int64_t>();
  }

  const std::string& text() const { return text_; }

 private:
  std::string fileName_;
  const std::string& text_;
};

std::pair<std::string, std::string> splitReference(const std::string& reference) {
  const auto dot = reference.find('.');
  // Splits at the first dot: "main.field" gives "main" and "field"; a reference with no dot names
  // only a controller and has an empty second part.
  if (dot == std::string::npos) return {reference, {}};
  return {reference.substr(0, dot), reference.substr(dot + 1)};
}

// These are the only keys an object may carry; any other key fails the first pass.
const std::set<std::string> kObjectKeys = {"name", "class", "parent", "title", "text", "placeholder", "tag",
                                           "state", "hidden", "secure", "represented", "submenu", "outlets", "action",
                                           "delegate"};

}  // namespace

// The object classes a description may use; any other class fails the first pass.
const std::vector<std::string>& interfaceClassNames() {
  static const std::vector<std::string> names = {"Menu", "MenuItem", "TextField", "Label", "Button",
                                                 "CheckBox", "View", "ImageView", "Window", "Panel"};
  return names;
}

LoadedInterface loadInterfaceDescription(const std::string& fileName, const std::string& text,
                                         const ControllerClasses& classes, Application& application,
                                         InterfaceBuilder& builder) {
  Reader reader(fileName, text);
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& error) {
    reader.fail(0, std::string("not valid JSON: ") + error.what());
  }
  if (!document.is_object()) reader.fail(1, "the document must be an object");
  if (!document.contains("controllers") || !document["controllers"].is_array())
    reader.fail(1, "\"controllers\" must be a list");
  if (!document.contains("objects") || !document["objects"].is_array())
    reader.fail(1, "\"objects\" must be a list");

  LoadedInterface loaded;
  std::map<std::string, std::shared_ptr<Controller>> controllers;
  std::map<std::string, int> controllerLines;

  for (const auto& node : document["controllers"]) {
    if (!node.is_object()) reader.fail(0, "every controller must be an object");
    const std::string name = reader.requireString(node, "name", 0, "a controller");
    const int line = reader.lineOfName(name);
    const std::string className = reader.requireString(node, "class", line, "controller \"" + name + "\"");
    if (controllers.count(name) != 0) reader.fail(line, "controller \"" + name + "\" is named twice");
    auto factory = classes.find(className);
    if (factory == classes.end())
      reader.fail(line, "controller \"" + name + "\": unknown class \"" + className + "\"");
    // Controllers are made as soon as they are read, before any object is checked, so a factory
    // runs even for a description that later fails.
    auto controller = factory->second(application);
    controllers[name] = controller;
    controllerLines[name] = line;
    loaded.controllers.push_back(controller);
  }

  // First pass: read and check every spec, so that nothing is built from a faulty description.
  std::vector<std::pair<ObjectSpec, const json*>> specs;
  std::map<std::string, std::string> classOf;
  const auto& classNames = interfaceClassNames();
  for (const auto& node : document["objects"]) {
    if (!node.is_object()) reader.fail(0, "every object must be a JSON object");
    ObjectSpec spec;
    spec.name = reader.requireString(node, "name", 0, "an object");
    spec.line = reader.lineOfName(spec.name);
    const std::string what = "object \"" + spec.name + "\"";
    for (const auto& item : node.items())
      if (kObjectKeys.count(item.key()) == 0) reader.fail(spec.line, what + ": unknown property \"" + item.key() + "\"");
    spec.className = reader.requireString(node, "class", spec.line, what);
    if (std::find(classNames.begin(), classNames.end(), spec.className) == classNames.end())
      reader.fail(spec.line, what + ": unknown class \"" + spec.className + "\"");
    // Object names share one name space with controller names, so no object may reuse either kind
    // of name.
    if (classOf.count(spec.name) != 0 || controllers.count(spec.name) != 0)
      reader.fail(spec.line, what + " is named twice");
    spec.parent = reader.optionalString(node, "parent", spec.line, what);
    // classOf holds only the objects already read, which makes every parent precede its children
    // and rules out cycles.
    if (!spec.parent.empty() && classOf.count(spec.parent) == 0)
      reader.fail(spec.line, what + ": its parent \"" + spec.parent + "\" is not described before it");
    spec.title = reader.optionalString(node, "title", spec.line, what);
    spec.text = reader.optionalString(node, "text", spec.line, what);
    spec.placeholder = reader.optionalString(node, "placeholder", spec.line, what);
    spec.tag = reader.optionalInteger(node, "tag", spec.line, what);
    spec.state = reader.optionalInteger(node, "state", spec.line, what);
    if (node.contains("hidden")) {
      if (!node["hidden"].is_boolean()) reader.fail(spec.line, what + ": \"hidden\" must be true or false");
      spec.hidden = node["hidden"].get<bool>();
    }
    if (node.contains("secure")) {
      if (!node["secure"].is_boolean()) reader.fail(spec.line, what + ": \"secure\" must be true or false");
      if (spec.className != "TextField") reader.fail(spec.line, what + ": only a TextField can be secure");
      spec.secure = node["secure"].get<bool>();
    }
    if (node.contains("represented")) spec.representedObject = reader.optionalString(node, "represented", spec.line, what);
    spec.submenu = reader.optionalString(node, "submenu", spec.line, what);
    // An unknown submenu name reads from classOf as an empty class, so it fails here too; the
    // subscript leaves that empty entry behind, but loading stops at once.
    if (!spec.submenu.empty() && (spec.className != "MenuItem" || classOf[spec.submenu] != "Menu"))
      reader.fail(spec.line, what + ": a submenu must be a Menu described before the MenuItem holding it");
    classOf[spec.name] = spec.className;
    // specs keeps a pointer into document for each spec; document lives to the end of the call, so
    // the later passes can read outlets, action and delegate from it.
    specs.emplace_back(spec, &node);
  }

  // Build.
  for (const auto& [spec, node] : specs) {
    // at cannot throw here: the first pass proved each parent was described earlier, and the
    // objects are built in that same order.
    std::shared_ptr<Object> parent = spec.parent.empty() ? nullptr : loaded.objects.at(spec.parent);
    auto object = builder.makeObject(spec, parent);
    // A null object from the builder means it refused this parent.
    if (!object) reader.fail(spec.line, "object \"" + spec.name + "\" cannot be placed in \"" + spec.parent + "\"");
    loaded.objects[spec.name] = object;
  }

  // Connect outlets, actions and delegates.
  for (const auto& [spec, node] : specs) {
    const std::string what = "object \"" + spec.name + "\"";
    auto object = loaded.objects.at(spec.name);
    if (!spec.submenu.empty()) {
      // Both casts hold, because the first pass accepted a submenu only on a MenuItem that names
      // an earlier Menu.
      std::dynamic_pointer_cast<MenuItem>(object)->setSubmenu(std::dynamic_pointer_cast<Menu>(loaded.objects.at(spec.submenu)));
    }
    if (node->contains("outlets")) {
      const auto& outlets = (*node)["outlets"];
      if (!outlets.is_array()) reader.fail(spec.line, what + ": \"outlets\" must be a list");
      for (const auto& entry : outlets) {
        if (!entry.is_string()) reader.fail(spec.line, what + ": every outlet must be a text");
        const auto [controllerName, outletName] = splitReference(entry.get<std::string>());
        auto controller = controllers.find(controllerName);
        if (controller == controllers.end())
          reader.fail(spec.line, what + ": outlet of unknown controller \"" + controllerName + "\"");
        // fail never returns, so unknownOutlet does not fall through into wrongType.
        switch (controller->second->connectOutlet(outletName, object)) {
          case Controller::ConnectResult::connected:
            break;
          case Controller::ConnectResult::unknownOutlet:
            reader.fail(spec.line, what + ": " + controllerName + " has no outlet \"" + outletName + "\"");
          case Controller::ConnectResult::wrongType:
            reader.fail(spec.line, what + ": a " + spec.className + " cannot fill the outlet " + controllerName + "." + outletName);
        }
      }
    }
    // The action is checked against the controller before the object's kind, so a selector the
    // controller lacks is reported even on an object that sends no action.
    const std::string action = reader.optionalString(*node, "action", spec.line, what);
    if (!action.empty()) {
      const auto [controllerName, selector] = splitReference(action);
      auto controller = controllers.find(controllerName);
      if (controller == controllers.end())
        reader.fail(spec.line, what + ": action of unknown controller \"" + controllerName + "\"");
      if (!controller->second->respondsTo(selector))
        reader.fail(spec.line, what + ": " + controllerName + " has no action \"" + selector + "\"");
      // A Control is tried before a MenuItem; targets are plain pointers to controllers that
      // loaded.controllers keeps alive.
      if (auto control = std::dynamic_pointer_cast<Control>(object)) {
        control->setTarget(controller->second.get());
        control->setAction(selector);
      } else if (auto item = std::dynamic_pointer_cast<MenuItem>(object)) {
        item->setTarget(controller->second.get());
        item->setAction(selector);
      } else {
        reader.fail(spec.line, what + ": a " + spec.className + " sends no action");
      }
    }
    const std::string delegate = reader.optionalString(*node, "delegate", spec.line, what);
    if (!delegate.empty()) {
      auto window = std::dynamic_pointer_cast<Window>(object);
      auto controller = controllers.find(delegate);
      // The window check comes first, so a non-window with an unknown delegate reports the window
      // fault.
      if (!window) reader.fail(spec.line, what + ": only a window has a delegate");
      if (controller == controllers.end()) reader.fail(spec.line, what + ": unknown delegate \"" + delegate + "\"");
      window->setDelegate(controller->second.get());
    }
  }

  // Controllers are checked in name order, and only the first one with missing outlets is
  // reported, with its missing outlets joined by commas.
  for (const auto& [name, controller] : controllers) {
    const auto missing = controller->unconnectedOutlets();
    if (!missing.empty()) {
      std::string list;
      for (const auto& outlet : missing) list += (list.empty() ? "" : ", ") + outlet;
      reader.fail(controllerLines[name], "controller \"" + name + "\": outlets left unconnected: " + list);
    }
  }

  // The application delegate is optional; when it is named, it must be one of the listed
  // controllers.
  const std::string delegateName = reader.optionalString(document, "applicationDelegate", 1, "the document");
  if (!delegateName.empty()) {
    auto found = controllers.find(delegateName);
    if (found == controllers.end()) reader.fail(1, "unknown application delegate \"" + delegateName + "\"");
    loaded.applicationDelegate = found->second;
  }
  return loaded;
}

}  // namespace platform
