export default function App() {
  return <main>Tavonix</main>;
}
