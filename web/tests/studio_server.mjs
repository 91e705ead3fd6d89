// The studio served and opened for the browser tests: the built studio
// folder on the loopback address, as any static server would serve it, and
// Debian's chromium driven by playwright-core. Exits 77 (skipped) when
// chromium or playwright-core is missing, except in CI (CI=true), where a
// missing tool is a failure.
//   ZOLMET_STUDIO    the built studio folder (build-web/web)
//   CHROMIUM         the browser (default /usr/bin/chromium)
import { existsSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import http from 'node:http';
import { extname, join, normalize } from 'node:path';

const env = process.env;
const chromium_path = env.CHROMIUM || '/usr/bin/chromium';

function tool_missing(what) {
  console.log(`${what} is missing`);
  process.exit(env.CI === 'true' ? 1 : 77);
}

if (!existsSync(chromium_path)) tool_missing(`chromium (${chromium_path})`);
let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  tool_missing('playwright-core (npm ci in web/)');
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };

// The server and the browser: { origin, browser, requests (every path
// asked for), close() }.
export async function studio_serve() {
  const requests = [];
  const server = http.createServer(async (request, response) => {
    const path = new URL(request.url, 'http://studio').pathname;
    requests.push(path);
    const file = normalize(join(env.ZOLMET_STUDIO, path.endsWith('/') ? `${path}index.html` : path));
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const as_root = typeof process.getuid === 'function' && process.getuid() === 0;
  const browser = await chromium.launch({ executablePath: chromium_path, args: as_root ? ['--no-sandbox'] : [] });
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    browser,
    requests,
    close: async () => {
      await browser.close();
      server.close();
    },
  };
}

// A page of the studio at origin + path in context, ready for use; the
// page's errors collected in page_errors, requests that leave the origin
// in outside_requests.
export async function studio_page(context, origin, { path = '/', page_errors = [], outside_requests = [] } = {}) {
  const page = await context.newPage();
  page.on('pageerror', (error) => page_errors.push(error.message));
  page.on('request', (request) => {
    if (!request.url().startsWith(origin) && !request.url().startsWith('data:') && !request.url().startsWith('blob:'))
      outside_requests.push(request.url());
  });
  await page.goto(`${origin}${path}`);
  await page.locator('body[data-ready="true"]').waitFor();
  return page;
}
