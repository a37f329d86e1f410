// Writes tests/tween/easing_table.json: our easings' expected values, computed by d3-ease, an
// independent implementation. Run once after changing the list (the JSON is committed; the
// tests read it and need no node):
//
//   cd scripts/easing-table && npm install && npm run table
//
// Each entry names our easing, the parameters our ease() gets (overshoot_or_amplitude, period)
// and the d3 function that must agree. How the parameters map:
//   Quart, Quint       d3 polynomials with exponent 4 and 5.
//   Back               same overshoot; in-out scales it by 1.525 first (Penner), d3 does not.
//   Elastic            d3's amplitude is ours; d3's period is ours as a fraction of the duration
//                      (our 0 means 0.3, or 0.45 for in-out).
//   Elastic out and the second half of in-out: Penner's out is not the mirror of in unless the
//                      amplitude is 1, while d3's is; so those are compared at amplitude 1, and
//                      in-out at our default amplitude only up to t = 0.5 ("compare_up_to").
//   Flash family       not in d3: the tests check hand-derived properties instead.
import { readFileSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import path from "node:path";
import * as d3 from "d3-ease";

const OVERSHOOT = 1.70158;
const STEPS = 20;
const T = Array.from({ length: STEPS + 1 }, (_, i) => i / STEPS);

// [our ease, parameter, period, d3 name for people, d3 function, compare_up_to]
const entries = [
  ["Unset", OVERSHOOT, 0, "easeQuadOut (the default easing)", d3.easeQuadOut],
  ["Linear", OVERSHOOT, 0, "easeLinear", d3.easeLinear],
  ["InSine", OVERSHOOT, 0, "easeSinIn", d3.easeSinIn],
  ["OutSine", OVERSHOOT, 0, "easeSinOut", d3.easeSinOut],
  ["InOutSine", OVERSHOOT, 0, "easeSinInOut", d3.easeSinInOut],
  ["InQuad", OVERSHOOT, 0, "easeQuadIn", d3.easeQuadIn],
  ["OutQuad", OVERSHOOT, 0, "easeQuadOut", d3.easeQuadOut],
  ["InOutQuad", OVERSHOOT, 0, "easeQuadInOut", d3.easeQuadInOut],
  ["InCubic", OVERSHOOT, 0, "easeCubicIn", d3.easeCubicIn],
  ["OutCubic", OVERSHOOT, 0, "easeCubicOut", d3.easeCubicOut],
  ["InOutCubic", OVERSHOOT, 0, "easeCubicInOut", d3.easeCubicInOut],
  ["InQuart", OVERSHOOT, 0, "easePolyIn.exponent(4)", d3.easePolyIn.exponent(4)],
  ["OutQuart", OVERSHOOT, 0, "easePolyOut.exponent(4)", d3.easePolyOut.exponent(4)],
  ["InOutQuart", OVERSHOOT, 0, "easePolyInOut.exponent(4)", d3.easePolyInOut.exponent(4)],
  ["InQuint", OVERSHOOT, 0, "easePolyIn.exponent(5)", d3.easePolyIn.exponent(5)],
  ["OutQuint", OVERSHOOT, 0, "easePolyOut.exponent(5)", d3.easePolyOut.exponent(5)],
  ["InOutQuint", OVERSHOOT, 0, "easePolyInOut.exponent(5)", d3.easePolyInOut.exponent(5)],
  ["InExpo", OVERSHOOT, 0, "easeExpIn", d3.easeExpIn],
  ["OutExpo", OVERSHOOT, 0, "easeExpOut", d3.easeExpOut],
  ["InOutExpo", OVERSHOOT, 0, "easeExpInOut", d3.easeExpInOut],
  ["InCirc", OVERSHOOT, 0, "easeCircleIn", d3.easeCircleIn],
  ["OutCirc", OVERSHOOT, 0, "easeCircleOut", d3.easeCircleOut],
  ["InOutCirc", OVERSHOOT, 0, "easeCircleInOut", d3.easeCircleInOut],
  ["InBack", OVERSHOOT, 0, "easeBackIn.overshoot(1.70158)", d3.easeBackIn.overshoot(OVERSHOOT)],
  ["OutBack", OVERSHOOT, 0, "easeBackOut.overshoot(1.70158)", d3.easeBackOut.overshoot(OVERSHOOT)],
  ["InOutBack", OVERSHOOT, 0, "easeBackInOut.overshoot(1.70158 * 1.525)", d3.easeBackInOut.overshoot(OVERSHOOT * 1.525)],
  ["InBack", 3, 0, "easeBackIn.overshoot(3)", d3.easeBackIn.overshoot(3)],
  ["OutBack", 3, 0, "easeBackOut.overshoot(3)", d3.easeBackOut.overshoot(3)],
  ["InOutBack", 3, 0, "easeBackInOut.overshoot(3 * 1.525)", d3.easeBackInOut.overshoot(3 * 1.525)],
  ["InBounce", OVERSHOOT, 0, "easeBounceIn", d3.easeBounceIn],
  ["OutBounce", OVERSHOOT, 0, "easeBounceOut", d3.easeBounceOut],
  ["InOutBounce", OVERSHOOT, 0, "easeBounceInOut", d3.easeBounceInOut],
  ["InElastic", OVERSHOOT, 0, "easeElasticIn.amplitude(1.70158).period(0.3)", d3.easeElasticIn.amplitude(OVERSHOOT).period(0.3)],
  ["InElastic", 1, 0.3, "easeElasticIn.amplitude(1).period(0.3)", d3.easeElasticIn.amplitude(1).period(0.3)],
  ["InElastic", 2.5, 0.5, "easeElasticIn.amplitude(2.5).period(0.5)", d3.easeElasticIn.amplitude(2.5).period(0.5)],
  ["InElastic", 0.5, 0, "easeElasticIn.amplitude(0.5).period(0.3)", d3.easeElasticIn.amplitude(0.5).period(0.3)],
  ["OutElastic", 1, 0, "easeElasticOut.amplitude(1).period(0.3)", d3.easeElasticOut.amplitude(1).period(0.3)],
  ["OutElastic", 1, 0.5, "easeElasticOut.amplitude(1).period(0.5)", d3.easeElasticOut.amplitude(1).period(0.5)],
  ["InOutElastic", 1, 0, "easeElasticInOut.amplitude(1).period(0.45)", d3.easeElasticInOut.amplitude(1).period(0.45)],
  ["InOutElastic", 1, 0.3, "easeElasticInOut.amplitude(1).period(0.3)", d3.easeElasticInOut.amplitude(1).period(0.3)],
  ["InOutElastic", OVERSHOOT, 0, "easeElasticInOut.amplitude(1.70158).period(0.45)",
    d3.easeElasticInOut.amplitude(OVERSHOOT).period(0.45), 0.5],
];

const round = (v) => Number(v.toPrecision(12));
const lines = entries.map(([ease, parameter, period, reference, fn, upTo = 1]) => {
  const values = T.map((t) => round(fn(t)));
  return "    " + JSON.stringify({ ease, parameter, period, reference, compare_up_to: upTo, values });
});

const d3Version = JSON.parse(
  readFileSync(new URL("./node_modules/d3-ease/package.json", import.meta.url), "utf8"),
).version;

const text =
  "{\n" +
  `  "generator": "scripts/easing-table/make_table.mjs with d3-ease ${d3Version}",\n` +
  `  "t": ${JSON.stringify(T)},\n` +
  '  "entries": [\n' +
  lines.join(",\n") +
  "\n  ]\n}\n";

const here = path.dirname(fileURLToPath(import.meta.url));
const out = path.resolve(here, "../../tests/tween/easing_table.json");
writeFileSync(out, text);
console.log(`wrote ${entries.length} easings to ${path.relative(process.cwd(), out)}`);
