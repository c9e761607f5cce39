// The page around the game: starts the module on the full-screen canvas, keeps the offline
// cache up to date, gives phones their keyboard for typed fields, and the test hook.
'use strict';

(function () {
  var query = new URLSearchParams(location.search);
  var args = ['--assets', '/assets',
              '--window', Math.round(innerWidth) + 'x' + Math.round(innerHeight)];
  // The level test tools, as --dev on the desktop.
  if (query.has('dev')) args.push('--dev');
  // Stores a level number before the game starts, and starts at a scene (GamePlay skips the
  // loading bar and the intro), as --level and --scene on the desktop.
  if (/^[0-9]+$/.test(query.get('level') || '')) args.push('--level', query.get('level'));
  if (/^[A-Za-z]+$/.test(query.get('scene') || '')) args.push('--scene', query.get('scene'));

  var canvas = document.getElementById('canvas');
  // WebGL may drop the context (a phone under memory pressure): the page starts again.
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    location.reload();
  });

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () { window.gtReady = true; },
  };

  // The driver's state as an object, with each `screen` box and each box of
  // `button_screens` ([x0, y0, x1, y1] in the drawable's pixels) in CSS pixels of the page.
  window.gtState = function () {
    if (!window.gtReady) return null;
    var state = JSON.parse(Module.UTF8ToString(Module._gt_state()));
    var box = canvas.getBoundingClientRect();
    var sx = box.width / canvas.width, sy = box.height / canvas.height;
    var css = function (v) {
      return [box.left + v[0] * sx, box.top + v[1] * sy, box.left + v[2] * sx, box.top + v[3] * sy];
    };
    (function walk(node) {
      if (Array.isArray(node)) return node.forEach(walk);
      if (!node || typeof node !== 'object') return;
      for (var key in node) {
        var v = node[key];
        if (key === 'screen' && Array.isArray(v) && v.length === 4 && typeof v[0] === 'number') node[key] = css(v);
        else walk(v);
      }
    })(state);
    for (var name in state.button_screens || {}) state.button_screens[name] = css(state.button_screens[name]);
    return state;
  };

  // The game stops its frame loop while its picture stays; what it cannot foresee wakes it.
  ['pointerdown', 'pointerup', 'touchstart', 'touchend', 'mousedown', 'mouseup', 'keydown', 'keyup',
   'wheel', 'resize', 'orientationchange', 'visibilitychange', 'focus'].forEach(function (type) {
    window.addEventListener(type, function () {
      if (window.gtReady && Module._gt_wake) Module._gt_wake();
    }, { capture: true, passive: true });
  });

  // A phone's keyboard types into the hidden box without key events that carry characters:
  // the text goes to the game as typed text. (A desktop's keys reach the game directly and
  // leave the box empty.)
  var keys = document.getElementById('keys');
  keys.addEventListener('input', function () {
    if (keys.value && window.gtReady) Module.ccall('gt_type_text', null, ['string'], [keys.value]);
    keys.value = '';
  });

  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch(function (err) {
      console.warn('glasstubes: no offline cache', err);
    });
})();
