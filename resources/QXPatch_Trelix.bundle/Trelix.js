// The script side of the patch engine: what patch scripts use to call native facades, replace
// hook-pointed methods and hand callbacks to native code. The engine calls "js_msgSend" for
// every call of a replaced method and "jsBlock" for every call of a script block.
//
//     defineClass("QXPatchDemo", {
//         greeting: function () { return self.qtgreeting() + " (patched)"; }
//     }, {});
//     var demo = cls("QXPatchDemo").shared();
//     log(demo.greeting());
(function (global) {
    "use strict";

    var replacements = {}; // "Class-selector-" (instance) or "Class-selector+" (class) -> function
    var blocks = {};       // block key -> function
    var blockCount = 0;
    var plainClasses = { NSString: true, NSNumber: true, NSArray: true, NSDictionary: true, NSData: true };
    var structClasses = { react: true, point: true, size: true, edge: true };

    function isBox(value) {
        return value !== null && typeof value === "object" && !Array.isArray(value) &&
            Object.prototype.hasOwnProperty.call(value, "__className") &&
            Object.prototype.hasOwnProperty.call(value, "__isa");
    }

    function selectorKey(className, methodName, isInstance) {
        return className + "-" + methodName + (isInstance ? "-" : "+");
    }

    // Native value -> what scripts work with: plain values as they are, objects and classes as
    // receivers whose methods send messages, native blocks as functions.
    function wrap(value) {
        if (!isBox(value)) return value;
        var className = value.__className;
        if (plainClasses[className]) return value.__isa;
        if (structClasses[className]) return value;
        if (className === "block" && value.__isInstance) return blockFunction(value);
        if (value.__isa === null && value.__isInstance) return null;
        return receiver(value);
    }

    // Script value -> what the bridge takes: receivers and native blocks as their boxes, arrays
    // element by element, script functions as block descriptors without a signature.
    function toNative(value) {
        if (value === undefined || value === null) return value;
        if (typeof value === "function") {
            if (value.__tt_box) return value.__tt_box;
            return block("void", value);
        }
        if (typeof value === "object") {
            if (value.__tt_box) return value.__tt_box;
            if (Array.isArray(value)) return value.map(toNative);
        }
        return value;
    }

    function receiver(box) {
        return new Proxy(box, {
            get: function (target, name) {
                if (name === "__tt_box") return target;
                if (typeof name !== "string") return undefined;
                if (Object.prototype.hasOwnProperty.call(target, name)) return target[name];
                if (name === "toString") return function () { return "[" + target.__className + "]"; };
                if (name === "super") return superReceiver(target);
                return function () { return sendMsg(target, name, Array.prototype.slice.call(arguments)); };
            }
        });
    }

    // self.super().method(): the original of a replaced method.
    function superReceiver(box) {
        return function () {
            return new Proxy(box, {
                get: function (target, name) {
                    if (typeof name !== "string") return undefined;
                    return function () { return sendMsg(target, name, Array.prototype.slice.call(arguments), true); };
                }
            });
        };
    }

    function blockFunction(box) {
        var call = function () {
            return wrap(MessageQueue_oc_block(box, Array.prototype.slice.call(arguments).map(toNative), null));
        };
        call.__tt_box = box;
        return call;
    }

    function sendMsg(target, methodName, args, isSuper) {
        var native = typeof target === "string" ? target : toNative(target);
        return wrap(MessageQueue_oc_sendMsg(native, !!isSuper, false, methodName, (args || []).map(toNative)));
    }

    // A script function that native code may call, with its signature ("return,arg,...").
    function block(signature, fn) {
        var key = "block_" + (++blockCount);
        blocks[key] = fn;
        return { __signature: signature, __key: key, __isa: function () { return fn; } };
    }

    function install(className, methods, isInstance, signatures) {
        if (!methods) return;
        Object.keys(methods).forEach(function (name) {
            var key = selectorKey(className, name, isInstance);
            var previous = replacements[key];
            replacements[key] = methods[name];
            try {
                if (signatures && signatures[name])
                    MessageQueue_oc_replaceDynamicMethod(className, "", name, isInstance, [], signatures[name]);
                else
                    MessageQueue_oc_replaceMethod(className, "", name, isInstance, []);
            } catch (error) {
                if (previous === undefined) delete replacements[key]; else replacements[key] = previous;
                throw error;
            }
        });
    }

    // defineClass("Name", {instance methods}, {class methods}) or
    // defineClass("Name:Super<ProtoA,ProtoB>", ...): replaces the named methods.
    function defineClass(declaration, instanceMethods, classMethods) {
        var names = MessageQueue_oc_define(declaration);
        install(names.self, instanceMethods, true);
        install(names.self, classMethods, false);
        return cls(names.self);
    }

    function cls(name) {
        return receiver({ __isa: null, __className: name, __isInstance: false });
    }

    function addProperties(className, superName, names) {
        MessageQueue_oc_addPropertys(className, superName || "", names.map(function (name) { return { __name: name }; }));
    }

    global.js_msgSend = function (selfBox, className, methodName, isInstance) {
        var fn = replacements[selectorKey(className, methodName, isInstance)];
        if (typeof fn !== "function") return undefined;
        var args = Array.prototype.slice.call(arguments, 4).map(wrap);
        var previous = global.self;
        global.self = wrap(selfBox);
        try {
            return toNative(fn.apply(global.self, args));
        } finally {
            global.self = previous;
        }
    };

    global.jsBlock = function (key) {
        var fn = blocks[key];
        if (typeof fn !== "function") return undefined;
        return toNative(fn.apply(null, Array.prototype.slice.call(arguments, 1).map(wrap)));
    };

    global.defineClass = defineClass;
    global.replaceDynamicMethod = function (className, name, isInstance, signature, fn) {
        var methods = {};
        methods[name] = fn;
        var signatures = {};
        signatures[name] = signature;
        install(className, methods, isInstance, signatures);
    };
    global.cls = cls;
    global.sendMsg = function (target, methodName) {
        return sendMsg(target, methodName, Array.prototype.slice.call(arguments, 2));
    };
    global.block = block;
    global.addProperties = addProperties;
    global.log = function (value) { Utils_Log(2, value); };
    global.logError = function (value) { Utils_Log(3, value); };
    global.rect = function (x, y, width, height) {
        return { __className: "react", __isa: "{{" + x + ", " + y + "}, {" + width + ", " + height + "}}" };
    };
    global.point = function (x, y) { return { __className: "point", __isa: "{" + x + ", " + y + "}" }; };
    global.size = function (width, height) { return { __className: "size", __isa: "{" + width + ", " + height + "}" }; };
})(this);
