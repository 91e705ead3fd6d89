// The studio's module and the native tool side by side, for the tests that
// hold the module's answers to the tool's: exits 77 (skipped) when the tool
// is missing, except in CI (CI=true), where that is a failure.
//   ZOLMET_STUDIO    the built studio folder (build-web/web)
//   ZOLMET_TOOL      the native tool (build/zolmet)
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const env = process.env;
if (!env.ZOLMET_TOOL || !existsSync(env.ZOLMET_TOOL)) {
  console.log(`the native tool is missing (${env.ZOLMET_TOOL}): build it in build/ first`);
  process.exit(env.CI === 'true' ? 1 : 77);
}
const { loadZolmet } = await import(pathToFileURL(join(env.ZOLMET_STUDIO, 'zolmet-api.js')));

// The loaded module.
export const z = await loadZolmet();
